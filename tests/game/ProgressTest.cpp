#include "game/context/Progress.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/KeyValueStore.h"
#include "game/common/StoredKeys.h"

namespace {

using Result = Progress::OnePlayerResult;

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("progress-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A store of its own on the test's one file, as a second process of the game opens it.
    engine::KeyValueStore& openStore()
    {
        stores_.push_back(std::make_unique<engine::KeyValueStore>());
        EXPECT_TRUE(stores_.back()->open(folder_.string()));
        return *stores_.back();
    }

    static std::optional<Result> endGame(Progress& progress, int stage)
    {
        std::optional<Result> shown;
        progress.recordOnePlayerGame(stage, [&shown](const Result& result) { shown = result; });
        return shown;
    }

    static std::vector<int> asList(const std::optional<Result>& result)
    {
        return result ? std::vector<int>{result->score, result->best, result->newBest ? 1 : 0} : std::vector<int>{};
    }

    std::filesystem::path folder_;
    std::vector<std::unique_ptr<engine::KeyValueStore>> stores_;
};

// Where every tab keeps a best: one judge, answering later, one game after the other (as the
// browser's database runs one transaction at a time).
class LaterJudge {
public:
    Progress::SharedBest judge()
    {
        return [this](int stage, int bestHere, std::function<void(int)> answer) {
            pending_.push_back([this, stage, bestHere, answer = std::move(answer)] {
                const int before = std::max(best, bestHere);
                best = std::max(before, stage);
                answer(before);
            });
        };
    }
    void answerAll()
    {
        std::vector<std::function<void()>> waiting;
        waiting.swap(pending_);
        for (auto& answer : waiting) {
            answer();
        }
    }

    int best = 0;

private:
    std::vector<std::function<void()>> pending_;
};

TEST_F(ProgressTest, TwoStoresOnOneFileEndingTheSameStageGiveOneRecord)
{
    Progress first(openStore());
    Progress second(openStore());
    EXPECT_EQ(asList(endGame(first, 5)), (std::vector<int>{5, 5, 1}));
    EXPECT_EQ(asList(endGame(second, 5)), (std::vector<int>{5, 5, 0})) << "the file's best, not a copy of it";
    EXPECT_EQ(asList(endGame(second, 3)), (std::vector<int>{3, 5, 0}));
    EXPECT_EQ(first.bestStage(), 5);
}

TEST_F(ProgressTest, TabsEndingTogetherAreJudgedOneAfterTheOtherAgainstTheSharedBest)
{
    // Each tab's own store (its copy of the file), both stale: neither has seen the other's game.
    engine::KeyValueStore firstStore;
    engine::KeyValueStore secondStore;
    Progress first(firstStore);
    Progress second(secondStore);
    LaterJudge shared;
    first.shareBest(shared.judge());
    second.shareBest(shared.judge());

    std::optional<Result> firstShown;
    std::optional<Result> secondShown;
    first.recordOnePlayerGame(4, [&firstShown](const Result& result) { firstShown = result; });
    second.recordOnePlayerGame(4, [&secondShown](const Result& result) { secondShown = result; });
    EXPECT_FALSE(firstShown || secondShown) << "nothing is shown before the judge answers";
    shared.answerAll();
    EXPECT_EQ(asList(firstShown), (std::vector<int>{4, 4, 1}));
    EXPECT_EQ(asList(secondShown), (std::vector<int>{4, 4, 0}));
    EXPECT_EQ(shared.best, 4);

    // A best only the other tabs knew is shown and kept here too; a tab's own higher best still
    // counts when the shared one is behind (a best stored before there was a shared one).
    shared.best = 9;
    first.recordOnePlayerGame(6, [&firstShown](const Result& result) { firstShown = result; });
    shared.answerAll();
    EXPECT_EQ(asList(firstShown), (std::vector<int>{6, 9, 0}));
    EXPECT_EQ(first.bestStage(), 9);
    EXPECT_EQ(first.presentStage(), 6);
    secondStore.setIntegerForKey(StoredKeys::kBestStage, 12);
    second.recordOnePlayerGame(10, [&secondShown](const Result& result) { secondShown = result; });
    shared.answerAll();
    EXPECT_EQ(asList(secondShown), (std::vector<int>{10, 12, 0}));
    EXPECT_EQ(shared.best, 12);
}

}  // namespace
