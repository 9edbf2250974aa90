#pragma once

#include <set>
#include <string>

struct JsonValue;

// A steady one-player for the real binary driven through `--script -`: given each dump, it answers
// with the next script lines. It looks every couple of seconds and touches the twins, so the clock
// runs out about a minute into each game; at the end it takes the result pad's next button, at home
// the one-player bubble.
class OnePlayer {
public:
    // The script lines for one step, given what the screen shows ("" to just wait).
    std::string nextLines(const JsonValue& dump);

    // Every stage a game showed, and the next of each: the store may hold any of them.
    const std::set<int>& stagesSeen() const { return stagesSeen_; }
    // The best stage of the games seen to end, and how many were.
    int bestEnded() const { return bestEnded_; }
    int gamesEnded() const { return gamesEnded_; }

    // One step: let two seconds pass, then look.
    static constexpr const char* kLookLines = "wait 2\ndump -\n";

private:
    std::string playOn(const JsonValue& scene, const JsonValue& layer);

    std::set<int> stagesSeen_{0};
    int bestEnded_ = 0;
    int gamesEnded_ = 0;
    bool endSeen_ = false;
};
