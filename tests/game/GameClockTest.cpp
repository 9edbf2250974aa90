#include "game/widgets/GameClock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "SingleLayerFixture.h"
#include "engine/scene/Layer.h"
#include "game/common/StoredKeys.h"
#include "game/context/Progress.h"
#include "game/widgets/GameNum.h"
#include "game/widgets/ScoreLabel.h"

namespace {

// Stands in for the game layer: counts what the clock tells it and, as the layer does, stores the
// result when time is up, locks its board and shows the result on its result pad.
class ClockHost : public engine::Layer {
public:
    static engine::RefPtr<ClockHost> create() { return make(new ClockHost()); }

    void listenTo(GameClock& clock, ScoreLabel& pad, Progress& progress)
    {
        clock.setOnWarning([this, &clock] { flashesAt.push_back(clock.getTenths()); });
        clock.setOnTimeUp([this, &pad, &progress] {
            touchEnabled = false;
            progress.recordOnePlayerGame(stage, [this, &pad](const Progress::OnePlayerResult& result) {
                results.push_back(result);
                pad.showResult(result.score, result.best, result.newBest);
            });
        });
    }

    std::vector<int> flashesAt;
    std::vector<Progress::OnePlayerResult> results;
    std::optional<bool> touchEnabled;
    int stage = 0;

private:
    ClockHost() = default;
};

class GameClockTest : public SingleLayerFixture {
protected:
    void SetUp() override
    {
        SingleLayerFixture::SetUp();
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        host_ = ClockHost::create();
        scene->addChild(host_);
        engine::RefPtr<ScoreLabel> pad = ScoreLabel::create(gameContext());
        host_->addChild(pad, pad->getLocalZOrder(), 123);
        clock_ = GameClock::create(gameContext());
        host_->addChild(clock_, clock_->getLocalZOrder(), 0);
        host_->listenTo(*clock_, *pad, gameContext().progress());
        runScene(scene);
    }

    // The time as the visible digit pictures show it from left to right, e.g. "27.5".
    std::string shown() const
    {
        std::vector<GameNum*> digits;
        for (GameNum* digit : findAll<GameNum>(clock_.get())) {
            if (digit->isVisible()) {
                digits.push_back(digit);
            }
        }
        std::sort(digits.begin(), digits.end(),
                  [](GameNum* a, GameNum* b) { return a->getPositionX() < b->getPositionX(); });
        std::string text;
        for (GameNum* digit : digits) {
            const std::string image = digit->getImageName();
            text += image.size() == 6 && image[0] == 't' ? image.substr(1, 1) : "?";
        }
        return text.size() >= 3 ? text.substr(0, text.size() - 1) + "." + text.substr(text.size() - 1) : text;
    }

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            clock_->tick(0.1f);
        }
    }

    ScoreLabel& pad() const { return *dynamic_cast<ScoreLabel*>(host_->getChildByTag(123)); }

    engine::RefPtr<ClockHost> host_;
    engine::RefPtr<GameClock> clock_;
};

TEST_F(GameClockTest, ShowsThirtyThenLosesATenthEveryTenthOfASecond)
{
    EXPECT_EQ(clock_->getImageName(), "tpoint.png");
    EXPECT_EQ(clock_->getPosition(), engine::Vec2(416.5f, 1216.5f));
    EXPECT_EQ(clock_->getLocalZOrder(), 100);
    clock_->setTime(30);
    EXPECT_EQ(shown(), "30.0");
    EXPECT_FLOAT_EQ(clock_->getTime(), 30.0f);

    clock_->start();
    step(2.5);
    EXPECT_EQ(clock_->getTenths(), 275);
    EXPECT_EQ(shown(), "27.5");
    EXPECT_FLOAT_EQ(clock_->getTime(), 27.5f);
}

TEST_F(GameClockTest, PenaltyBelowZeroShowsZeroAndEndsAtTheNextTick)
{
    clock_->setTime(1);
    ticks(5);
    clock_->setTime(-1);
    EXPECT_EQ(shown(), "00.0");
    EXPECT_FLOAT_EQ(clock_->getTime(), -0.5f);
    EXPECT_FALSE(clock_->isEnded());

    ticks(1);
    EXPECT_TRUE(clock_->isEnded());
    EXPECT_EQ(host_->touchEnabled, false);
    EXPECT_EQ(shown(), "00.0");
}

// Bonuses can lift the time past 99.9 s: the real time shows, its three whole-second digits shrunk
// into the room of two, left of the point, and back to two places below 100 s.
TEST_F(GameClockTest, TimesOfAHundredSecondsOrMoreShowTheRealTime)
{
    clock_->setTime(30);
    clock_->setTime(95);
    EXPECT_EQ(shown(), "125.0");
    EXPECT_FLOAT_EQ(clock_->getTime(), 125.0f);
    float left = 0.0f;
    for (GameNum* digit : findAll<GameNum>(clock_.get())) {
        if (digit->isVisible() && digit->getPositionX() < 0.0f) {
            EXPECT_FLOAT_EQ(digit->getScale(), 2.0f / 3.0f);
            EXPECT_GT(digit->getPositionX(), -60.0f - 38.5f / 2.0f);
            EXPECT_LT(digit->getPositionX(), -21.5f + 38.5f / 2.0f);
            left = std::min(left, digit->getPositionX());
        }
    }
    EXPECT_LT(left, -60.0f);
    ticks(250);
    EXPECT_EQ(shown(), "100.0");
    ticks(1);
    EXPECT_EQ(shown(), "99.9");
    for (GameNum* digit : findAll<GameNum>(clock_.get())) {
        EXPECT_TRUE(!digit->isVisible() || digit->getScale() == 1.0f);
    }
    ticks(1);
    EXPECT_EQ(shown(), "99.8");
}

// Each step adds seconds (setTime) or ticks the clock (a count of tenths).
struct FlashCase {
    const char* name;
    std::vector<std::pair<int, int>> setTimeThenTicks;
    std::vector<int> flashesAt;
};

class GameClockFlashTest : public GameClockTest, public ::testing::WithParamInterface<FlashCase> {};

TEST_P(GameClockFlashTest, RedFlashOnlyWhenATickLandsOnAWholeSecondFromFiveToOne)
{
    for (const auto& [seconds, tickCount] : GetParam().setTimeThenTicks) {
        clock_->setTime(seconds);
        ticks(tickCount);
    }
    EXPECT_EQ(host_->flashesAt, GetParam().flashesAt);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, GameClockFlashTest,
    ::testing::Values(FlashCase{"CountdownFromSix", {{6, 60}}, {50, 40, 30, 20, 10}},
                      // Down to 5.1 s, then an error jumps over 5.0 to 4.1 s.
                      FlashCase{"PenaltySkipsFive", {{6, 9}, {-1, 41}}, {40, 30, 20, 10}},
                      // Down to 3.9 s past the flash at 4.0, then a bonus lifts it to 8.9 s.
                      FlashCase{"BonusRepeatsThem", {{5, 11}, {5, 89}}, {40, 50, 40, 30, 20, 10}}),
    [](const ::testing::TestParamInfo<FlashCase>& info) { return info.param.name; });

TEST_F(GameClockTest, PausedClockKeepsItsTimeAndResumesFromIt)
{
    clock_->setTime(13);
    clock_->start();
    step(0.7);
    ASSERT_EQ(clock_->getTenths(), 123);
    clock_->pause();
    step(3.0);
    EXPECT_EQ(clock_->getTenths(), 123);
    clock_->resume();
    step(0.1);
    EXPECT_EQ(clock_->getTenths(), 122);
}

TEST_F(GameClockTest, EndReportsTheResultOnceAndLeavesItsParentToTheOwner)
{
    host_->stage = 12;
    const std::size_t hostChildren = host_->getChildrenCount();
    clock_->setTime(1);
    clock_->start();
    step(1.0);
    ASSERT_TRUE(clock_->isEnded());

    EXPECT_EQ(host_->touchEnabled, false);
    ASSERT_EQ(host_->results.size(), 1u);
    EXPECT_EQ(host_->results[0].score, 12);
    EXPECT_EQ(host_->results[0].best, 12);
    EXPECT_EQ(host_->getChildrenCount(), hostChildren) << "no dimmer or anything else added to the parent";
    EXPECT_EQ(pad().getScore(), 12);
    EXPECT_EQ(pad().getBest(), 12);
    EXPECT_EQ(audioCalls().back(), "pauseMusic");
    EXPECT_EQ(audioCount("effect win.wav"), 1);

    step(0.5);
    EXPECT_NEAR(pad().getPositionX(), 396.0f, 1e-3f);
    EXPECT_NEAR(pad().getPositionY(), 640.0f, 1e-3f);
    step(1.0);
    EXPECT_EQ(audioCount("effect win.wav"), 1);
    EXPECT_EQ(host_->results.size(), 1u);
    EXPECT_EQ(clock_->getTenths(), 0);
}

// A clock nobody listens to has nobody to tell: running out only stops it.
TEST_F(GameClockTest, WithoutAnOwnerRunningOutOnlyStops)
{
    clock_->setOnTimeUp(nullptr);
    clock_->setTime(1);
    ticks(12);

    EXPECT_TRUE(clock_->isEnded());
    EXPECT_TRUE(host_->results.empty());
    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kPresentStage, -1), -1);
    EXPECT_EQ(audioCount("effect win.wav"), 0);
}

struct ResultCase {
    const char* name;
    std::optional<int> storedBest;
    int score;
    int storedBestAfter;  // -1: still absent
    bool newRecord;
    int shownBest;
};

class GameClockResultTest : public GameClockTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(GameClockResultTest, StoresTheStageAndOnlyABetterBest)
{
    const ResultCase& row = GetParam();
    if (row.storedBest) {
        store()->setIntegerForKey(StoredKeys::kBestStage, *row.storedBest);
    }
    host_->stage = row.score;
    clock_->setTime(1);
    ticks(10);

    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kPresentStage, -1), row.score);
    EXPECT_EQ(store()->getIntegerForKey(StoredKeys::kBestStage, -1), row.storedBestAfter);
    EXPECT_EQ(pad().hasNewRecord(), row.newRecord);
    EXPECT_EQ(pad().getScore(), row.score);
    EXPECT_EQ(pad().getBest(), row.shownBest);
    ASSERT_EQ(host_->results.size(), 1u);
    EXPECT_EQ(host_->results[0].score, row.score);
    EXPECT_EQ(host_->results[0].best, row.shownBest);
    EXPECT_EQ(host_->results[0].newBest, row.newRecord);
}

INSTANTIATE_TEST_SUITE_P(Games, GameClockResultTest,
                         ::testing::Values(ResultCase{"FirstGameScoresNothing", std::nullopt, 0, -1, false, 0},
                                           ResultCase{"FirstGameScores", std::nullopt, 4, 4, true, 4},
                                           ResultCase{"BeatsTheBest", 7, 12, 12, true, 12},
                                           ResultCase{"EqualsTheBest", 7, 7, 7, false, 7},
                                           ResultCase{"MissesTheBest", 20, 3, 20, false, 20}),
                         [](const ::testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

}  // namespace
