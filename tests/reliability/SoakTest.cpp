// Whole games of every mode, played from launch by the seeded autoplayer. SOAK_GAMES sets how
// many (scripts/soak runs it long under the sanitizers); SOAK_SEED replays a run.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "game/shell/AppShell.h"
#include "reliability/Autoplayer.h"
#include "support/FakeView.h"

namespace {

constexpr int kDefaultGames = 8;
constexpr std::uint64_t kDefaultSeed = 20260101;
// Games of one mode may differ by what a board's names and points take and by where the engine's
// containers stand; a leak of a few hundred bytes a game passes this within two thousand games.
constexpr std::size_t kHeapSlackBytes = 256 * 1024;
constexpr std::size_t kGamesToJudgeHeap = 8;

std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

class Soak : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-soak-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dataDir_ = folder;
        context_.director().setOpenGLView(engine::makeRef<support::FakeView>(context_.getDesignSize()));
        engine::Log::setSink([this](const std::string&) { ++logLines_; });
        context_.files().setResourceRoot(TIDEPOOL_SOURCE_DIR);
        context_.store().open(dataDir_.string());
        seed_ = fromEnvironment("SOAK_SEED", kDefaultSeed);
        context_.random().seed(seed_);
        app_.applicationDidFinishLaunching();
    }

    void TearDown() override
    {
        context_.reset();
        std::filesystem::remove_all(dataDir_);
    }

    engine::EngineContext context_{engine::Size(AppShell::kDesignWidth, AppShell::kDesignHeight)};
    AppShell app_{context_};
    std::filesystem::path dataDir_;
    std::uint64_t seed_ = 0;
    long logLines_ = 0;
};

struct ModeFigures {
    std::vector<Autoplayer::Game> games;

    int ended() const
    {
        return static_cast<int>(std::count_if(games.begin(), games.end(), [](const auto& g) { return g.ended; }));
    }
    double meanSeconds() const
    {
        double total = 0.0;
        for (const Autoplayer::Game& game : games) {
            total += game.seconds;
        }
        return games.empty() ? 0.0 : total / static_cast<double>(games.size());
    }
    // The heap at the first board, later games against earlier ones: the median of the last quarter
    // of the mode's games less the median of its second quarter (the first warms the caches). The
    // engine's containers keep their largest size, so a high-water mark settles; a leak keeps rising.
    // Nothing is judged below kGamesToJudgeHeap games.
    long heapGrowth() const
    {
        if (games.size() < kGamesToJudgeHeap) {
            return 0;
        }
        const std::size_t quarter = games.size() / 4;
        return static_cast<long>(medianBytes(games.size() - quarter, games.size())) -
               static_cast<long>(medianBytes(quarter, 2 * quarter));
    }

    std::size_t medianBytes(std::size_t from, std::size_t to) const
    {
        std::vector<std::size_t> bytes;
        for (std::size_t i = from; i < to; ++i) {
            bytes.push_back(games[i].bytesAtFirstBoard);
        }
        std::nth_element(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() / 2), bytes.end());
        return bytes[bytes.size() / 2];
    }
};

TEST_F(Soak, EveryModePlaysToItsEndWithoutGrowing)
{
    const int games = static_cast<int>(fromEnvironment("SOAK_GAMES", kDefaultGames));
    Autoplayer player(app_, seed_);
    ASSERT_TRUE(player.reachHome()) << player.failure();

    // Room for every record up front, so the test's own bookkeeping does not read as the game's growth.
    std::map<int, ModeFigures> byMode;
    for (int players = 1; players <= 4; ++players) {
        byMode[players].games.reserve(static_cast<std::size_t>(games));
    }
    int nextMode = 0;
    for (int played = 0; played < games; ++played) {
        int players = player.restartedPlayers();
        if (players == 0) {
            players = nextMode % 4 + 1;
            ++nextMode;
        }
        std::optional<Autoplayer::Game> game = player.play(players);
        ASSERT_TRUE(game) << "game " << played + 1 << " (seed " << seed_ << "): " << player.failure();
        EXPECT_TRUE(game->ended || game->left) << "game " << played + 1;
        byMode[players].games.push_back(*game);
    }

    for (const auto& [players, figures] : byMode) {
        if (figures.games.empty()) {
            continue;
        }
        const Autoplayer::Game& first = figures.games.front();
        for (const Autoplayer::Game& game : figures.games) {
            EXPECT_LE(game.nodesAtFirstBoard, first.nodesAtFirstBoard) << players << " players";
            EXPECT_EQ(game.searchPaths, first.searchPaths) << players << " players";
        }
        EXPECT_LE(figures.heapGrowth(), static_cast<long>(kHeapSlackBytes)) << players << " players";
        std::printf("soak: %d players: %zu games, %d ended, %zu left, %.1f s a game, %d nodes at the first board, "
                    "heap growth %ld KB\n",
                    players, figures.games.size(), figures.ended(), figures.games.size() - figures.ended(),
                    figures.meanSeconds(), first.nodesAtFirstBoard, figures.heapGrowth() / 1024);
    }
    std::printf("soak: %d games, seed %llu, %ld log lines\n", games, static_cast<unsigned long long>(seed_), logLines_);
}

}  // namespace
