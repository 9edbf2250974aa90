// The real binary, killed with SIGKILL at random moments while one-player games end and store their
// stage, over many runs on one data folder. KILL_RUNS sets how many; KILL_SEED replays them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "app/JsonValue.h"
#include "engine/platform/KeyValueStore.h"
#include "reliability/ChildGame.h"

namespace {

constexpr int kDefaultRuns = 12;
constexpr unsigned kDefaultSeed = 4242;
// Steps of the player (a wait, a look and perhaps a touch) before the kill: a few games' worth.
constexpr int kMostStepsBeforeKill = 90;

unsigned fromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

const JsonValue* findType(const JsonValue& node, const std::string& type)
{
    if (node["type"].string() == type) {
        return &node;
    }
    for (const JsonValue& child : node["children"].array()) {
        if (const JsonValue* found = findType(child, type)) {
            return found;
        }
    }
    return nullptr;
}

void findAllOfType(const JsonValue& node, const std::string& type, std::vector<const JsonValue*>& found)
{
    if (node["type"].string() == type) {
        found.push_back(&node);
    }
    for (const JsonValue& child : node["children"].array()) {
        findAllOfType(child, type, found);
    }
}

std::string tapAtCentreOf(const JsonValue& node)
{
    const JsonValue::Array& box = node["box"].array();
    const double x = box[0].number() + box[2].number() / 2.0;
    const double y = box[1].number() + box[3].number() / 2.0;
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A steady one-player: looks every two seconds and touches the twins, so the clock runs out about
// a minute into each game; at the end it takes the result pad's next button, at home the 1 bubble.
class OnePlayer {
public:
    // The script lines for one step, given what the screen shows.
    std::string nextLines(const JsonValue& dump)
    {
        const JsonValue& scene = dump["scene"];
        if (const JsonValue* layer = findType(scene, "SingleLayer")) {
            return playOn(scene, *layer);
        }
        const JsonValue* home = findType(scene, "HomeScene");
        if (home != nullptr && !(*home)["props"]["startPressed"].boolean()) {
            std::vector<const JsonValue*> bubbles;
            findAllOfType(scene, "BallBtn", bubbles);
            for (const JsonValue* bubble : bubbles) {
                if ((*bubble)["props"]["num"].number() == 1) {
                    return tapAtCentreOf((*bubble)["children"].array().front());
                }
            }
        }
        return "";
    }

    // Every stage a game showed: the store may hold any of them (or the next, if a twin was just hit).
    const std::set<int>& stagesSeen() const { return stagesSeen_; }
    // The best stage of the games seen to end.
    int bestEnded() const { return bestEnded_; }

private:
    std::string playOn(const JsonValue& scene, const JsonValue& layer)
    {
        const int stage = static_cast<int>(layer["props"]["stage"].number());
        stagesSeen_.insert(stage);
        stagesSeen_.insert(stage + 1);
        const JsonValue* clock = findType(scene, "GameClock");
        if (clock != nullptr && (*clock)["props"]["ended"].boolean()) {
            bestEnded_ = std::max(bestEnded_, stage);
            const JsonValue* pad = findType(scene, "ScoreLabel");
            const JsonValue* next = pad ? findType(*pad, "MenuItemImage") : nullptr;
            return next ? tapAtCentreOf(*next) : "";
        }
        const double target = layer["props"]["targetId"].number();
        std::vector<const JsonValue*> creatures;
        findAllOfType(layer, "SeaSprite", creatures);
        for (const JsonValue* creature : creatures) {
            if ((*creature)["props"]["id"].number() == target) {
                return tapAtCentreOf(*creature);
            }
        }
        return "";
    }

    std::set<int> stagesSeen_{0};
    int bestEnded_ = 0;
};

class Kill : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-kill-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    bool anyFileSetAside() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "data")) {
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dir_;
};

TEST_F(Kill, StoredProgressSurvivesSigkillAtAnyMoment)
{
    const unsigned seed = fromEnvironment("KILL_SEED", kDefaultSeed);
    const int runs = static_cast<int>(fromEnvironment("KILL_RUNS", kDefaultRuns));
    std::mt19937 random(seed);
    OnePlayer player;
    int bestBefore = 0;
    for (int run = 0; run < runs; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1) + ", seed " + std::to_string(seed));
        {
            ChildGame game({"--headless", "--seed", std::to_string(seed + run), "--data-dir", (dir_ / "data").string(),
                            "--script", "-"},
                           (dir_ / "log").string());
            const int steps = 1 + static_cast<int>(random() % kMostStepsBeforeKill);
            for (int step = 0; step < steps; ++step) {
                game.send("wait 2\ndump -\n");
                const std::optional<std::string> line = game.readDump();
                ASSERT_TRUE(line) << "the game stopped answering";
                const std::optional<JsonValue> dump = JsonValue::parse(*line);
                ASSERT_TRUE(dump);
                game.send(player.nextLines(*dump));
            }
            // The kill lands somewhere inside these frames, perhaps in the middle of a store write.
            game.send("wait " + std::to_string(random() % 200 / 100.0) + "\n");
            ASSERT_TRUE(game.kill()) << "the game was not running when killed";
        }
        engine::KeyValueStore store;
        ASSERT_TRUE(store.open((dir_ / "data").string())) << "the store fell back to memory";
        EXPECT_FALSE(anyFileSetAside());
        const int best = store.getIntegerForKey("bestStage", 0);
        EXPECT_GE(best, bestBefore) << "the best stage went down";
        EXPECT_GE(best, player.bestEnded()) << "a finished game's best stage was lost";
        EXPECT_EQ(player.stagesSeen().count(store.getIntegerForKey("presentStage", 0)), 1u)
            << "presentStage holds a value no game wrote";
        EXPECT_FALSE(store.getBoolForKey("isQuat", true)) << "isQuat lost the home menu's false";
        bestBefore = best;
        store.close();
    }
}

}  // namespace
