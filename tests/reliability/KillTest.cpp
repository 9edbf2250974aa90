// The real binary, killed with SIGKILL at random moments while one-player games end and store their
// stage, over many runs on one data folder. KILL_RUNS sets how many; KILL_SEED replays them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/JsonValue.h"
#include "reliability/OnePlayer.h"
#include "engine/platform/KeyValueStore.h"
#include "app/GameProcess.h"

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
            GameProcess game({"--headless", "--seed", std::to_string(seed + run), "--data-dir", (dir_ / "data").string(),
                            "--script", "-"},
                           (dir_ / "log").string());
            const int steps = 1 + static_cast<int>(random() % kMostStepsBeforeKill);
            for (int step = 0; step < steps; ++step) {
                game.send(OnePlayer::kLookLines);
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
