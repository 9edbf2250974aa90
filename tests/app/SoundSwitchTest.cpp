#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "BinaryTest.h"

namespace {

// What a new launch's home menu shows, and the volume calls it made.
struct Launch {
    bool soundOn;
    bool showsOff;
    std::vector<std::string> volumes;
};

const std::string kHomeReady = "wait 2.5\n";
const std::string kOnePlayerBubble = "tap 406 612\n";
const std::string kSoundSwitch = "tap 104 88\n";
// The one-player pause button on the 800 x 1280 headless screen, once the countdown is over.
const std::string kIntoTheGameAndPause = "wait 4\ntap 89 1201\nwait 0.6\n";

const JsonValue* firstOfType(const JsonValue& dumpOrNode, const std::string& type)
{
    std::vector<const JsonValue*> found =
        BinaryTest::findNodes(dumpOrNode, [&](const JsonValue& node) { return node["type"].string() == type; });
    return found.empty() ? nullptr : found.front();
}

std::vector<const JsonValue*> buttonsOf(const JsonValue& node)
{
    return BinaryTest::findNodes(node, [](const JsonValue& each) { return each["type"].string() == "MenuItemImage"; });
}

std::string tapAtCentreOf(const JsonValue& node)
{
    const JsonValue::Array& box = node["box"].array();
    std::ostringstream tap;
    tap << "tap " << box[0].number() + box[2].number() / 2.0 << " " << box[1].number() + box[3].number() / 2.0 << "\n";
    return tap.str();
}

// What the home menu's switch shows: its pictures are the only children of the switch.
struct HomeSound {
    bool soundOn;
    bool showsOff;
};

std::optional<HomeSound> homeSoundIn(const JsonValue& dump)
{
    const JsonValue* home = firstOfType(dump, "HomeScene");
    if (!home) {
        return std::nullopt;
    }
    const bool showsOff = !BinaryTest::findNodes(dump, [](const JsonValue& node) {
                               return node["image"].string() == "home_sound_off.png";
                           }).empty();
    return HomeSound{(*home)["props"]["soundOn"].boolean(), showsOff};
}

std::vector<std::string> volumeCalls(const std::string& audioLog)
{
    std::vector<std::string> calls;
    for (const std::string& line : BinaryTest::linesOf(audioLog)) {
        const std::size_t call = line.find(' ') + 1;
        if (line.compare(call, 6, "volume") == 0) {
            calls.push_back(line.substr(call));
        }
    }
    return calls;
}

class SoundSwitch : public BinaryTest {
protected:
    // Launches again on the same data folder and reads the home menu once it has settled.
    void relaunch(Launch& launch)
    {
        const std::string audioLog = path("relaunch-audio.log");
        GameProcess::Result result = runScript(kHomeReady + "dump -\nquit\n", {"--audio-log", audioLog});
        ASSERT_EQ(result.status, 0) << result.err;
        std::vector<JsonValue> dumps = dumpsIn(result.out);
        ASSERT_EQ(dumps.size(), 1u);
        std::optional<HomeSound> home = homeSoundIn(dumps[0]);
        ASSERT_TRUE(home);
        launch = {home->soundOn, home->showsOff, volumeCalls(readFile(audioLog))};
    }
};

// Sound off at home, then home from a paused game and from a finished one, then a new launch: the
// switch shows off every time and the game stays silent, without a second press.
TEST_F(SoundSwitch, SwitchedOffStaysOffThroughEveryWayHomeAndANewLaunch)
{
    const std::string firstLog = path("first-audio.log");
    GameProcess game(headless({"--script", "-", "--audio-log", firstLog}), path("err.txt"));
    game.send(kHomeReady + kSoundSwitch + kOnePlayerBubble + kIntoTheGameAndPause + "dump -\n");
    std::optional<JsonValue> dump = nextDump(game);
    ASSERT_TRUE(dump);
    const JsonValue* pausePad = firstOfType(*dump, "PausePad");
    ASSERT_NE(pausePad, nullptr);
    ASSERT_EQ(buttonsOf(*pausePad).size(), 2u);

    game.send(tapAtCentreOf(*buttonsOf(*pausePad)[1]) + "wait 2.5\ndump -\n");
    dump = nextDump(game);
    ASSERT_TRUE(dump);
    std::optional<HomeSound> afterPause = homeSoundIn(*dump);
    ASSERT_TRUE(afterPause) << "the pause pad's home button did not go home";
    EXPECT_FALSE(afterPause->soundOn);
    EXPECT_TRUE(afterPause->showsOff);

    game.send(kOnePlayerBubble + "wait 40\ndump -\n");
    dump = nextDump(game);
    ASSERT_TRUE(dump);
    const JsonValue* resultPad = firstOfType(*dump, "ScoreLabel");
    ASSERT_NE(resultPad, nullptr);
    ASSERT_FALSE(buttonsOf(*resultPad).empty());

    game.send(tapAtCentreOf(*buttonsOf(*resultPad)[0]) + "wait 2.5\ndump -\nquit\n");
    dump = nextDump(game);
    ASSERT_TRUE(dump);
    std::optional<HomeSound> afterResult = homeSoundIn(*dump);
    ASSERT_TRUE(afterResult) << "the result pad's next button did not go home";
    EXPECT_FALSE(afterResult->soundOn);
    EXPECT_TRUE(afterResult->showsOff);
    EXPECT_EQ(game.wait(), 0);
    EXPECT_EQ(volumeCalls(readFile(firstLog)), (std::vector<std::string>{"volume effects 0.00", "volume music 0.00"}))
        << "both ways home leave the volumes at 0";

    Launch next;
    ASSERT_NO_FATAL_FAILURE(relaunch(next));
    EXPECT_FALSE(next.soundOn);
    EXPECT_TRUE(next.showsOff);
    EXPECT_EQ(next.volumes, (std::vector<std::string>{"volume effects 0.00", "volume music 0.00"}));
}

// The switch turned on again is remembered too, and a launch with the sound on sets no volume.
TEST_F(SoundSwitch, SwitchedBackOnALaunchLeavesTheVolumesAlone)
{
    ASSERT_EQ(runScript(kHomeReady + kSoundSwitch + kSoundSwitch + "quit\n").status, 0);
    Launch next;
    ASSERT_NO_FATAL_FAILURE(relaunch(next));
    EXPECT_TRUE(next.soundOn);
    EXPECT_FALSE(next.showsOff);
    EXPECT_TRUE(next.volumes.empty());
}

}  // namespace
