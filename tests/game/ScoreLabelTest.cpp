/*
 * Checks a result pad that shows a score and a best as digit pictures, and its next button. The
 * digits() helper reads the visible pictures back, score row first, so most number tests compare
 * one list of names. The pad starts parked above the screen and is never dropped by an animation
 * here; the button test sets its resting position itself. The next callback leads to the real
 * goHome(), so a press that counts shows as a new running scene.
 */
#include "game/widgets/ScoreLabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SingleLayerFixture.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "game/frontend/HomeScene.h"
#include "game/widgets/GameNum.h"

namespace {

class ScoreLabelTest : public SingleLayerFixture {
protected:
    void SetUp() override
    {
        SingleLayerFixture::SetUp();
        scene_ = engine::Scene::create();
        pad_ = ScoreLabel::create(gameContext());
        pad_->setOnNext([this] { gameContext().home().goHome(); });
        // Passes the pad's own z-order back in, so that adding it to the scene does not change the
        // value a test below expects to be 100.
        scene_->addChild(pad_, pad_->getLocalZOrder(), 123);
        runScene(scene_);
    }

    // The visible digit pictures, the score's from left to right, then the best's.
    std::vector<std::string> digits() const
    {
        std::vector<GameNum*> shown;
        for (GameNum* digit : findAll<GameNum>(pad_.get())) {
            // A row hides the places it does not need, and those must not count as shown digits.
            if (digit->isVisible()) {
                shown.push_back(digit);
            }
        }
        std::sort(shown.begin(), shown.end(), [](GameNum* a, GameNum* b) {
            // The greater y comes first, since y grows upwards and the score stands above the
            // best; within a row x decides. Comparing y exactly relies on the digits of a row
            // sharing the same height.
            return a->getPositionY() != b->getPositionY() ? a->getPositionY() > b->getPositionY()
                                                          : a->getPositionX() < b->getPositionX();
        });
        std::vector<std::string> names;
        for (GameNum* digit : shown) {
            names.push_back(digit->getImageName());
        }
        return names;
    }

    engine::RefPtr<engine::Scene> scene_;
    engine::RefPtr<ScoreLabel> pad_;
};

TEST_F(ScoreLabelTest, StartsParkedAboveTheScreenWithEmptyDigitsAndNoMark)
{
    EXPECT_EQ(pad_->getImageName(), "win_bg.png");
    EXPECT_EQ(pad_->getPosition(), engine::Vec2(396.0f, 1900.0f));
    EXPECT_EQ(pad_->getLocalZOrder(), 100);
    // Two places for each number are visible from the start, but have no picture yet.
    EXPECT_EQ(digits(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(pad_->hasNewRecord());
    pad_->addNew();
    EXPECT_TRUE(pad_->hasNewRecord());
}

struct DigitsCase {
    const char* name;
    int score;
    int best;
    // Picture names in the order of digits(): the score's from the "b" set, then the best's from
    // the "t" set.
    std::vector<std::string> shows;
};

class ScoreLabelDigitsTest : public ScoreLabelTest, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(ScoreLabelDigitsTest, ScoreInBPicturesBestInTPicturesInTheRoomOfTwoPlaces)
{
    pad_->setScore(GetParam().score);
    pad_->setBest(GetParam().best);
    EXPECT_EQ(digits(), GetParam().shows);
    EXPECT_EQ(pad_->getScore(), GetParam().score);
    EXPECT_EQ(pad_->getBest(), GetParam().best);
}

// Numbers below ten are padded to two places, so 7 shows b0 and b7. The last row sits on the
// border: 99 keeps two places while 100 needs three, which shows that each number picks its own
// count.
INSTANTIATE_TEST_SUITE_P(
    Values, ScoreLabelDigitsTest,
    ::testing::Values(DigitsCase{"Single", 7, 12, {"b0.png", "b7.png", "t1.png", "t2.png"}},
                      DigitsCase{"Zero", 0, 0, {"b0.png", "b0.png", "t0.png", "t0.png"}},
                      DigitsCase{"BestAboveAHundred", 40, 123, {"b4.png", "b0.png", "t1.png", "t2.png", "t3.png"}},
                      DigitsCase{"ScoreAboveAHundred", 150, 150,
                                 {"b1.png", "b5.png", "b0.png", "t1.png", "t5.png", "t0.png"}},
                      DigitsCase{"BackBelowAHundred", 99, 100, {"b9.png", "b9.png", "t1.png", "t0.png", "t0.png"}}),
    [](const ::testing::TestParamInfo<DigitsCase>& info) { return info.param.name; });

// Three digits take the room the two places had: shrunk to two thirds, centred on the same span.
TEST_F(ScoreLabelTest, ThreeDigitsFitTheRoomOfTwo)
{
    pad_->setScore(123);
    std::vector<float> xs;
    for (GameNum* digit : findAll<GameNum>(pad_.get())) {
        // Picks the score row by its height; the best's digits keep their own scale.
        if (digit->isVisible() && digit->getPositionY() == 528.0f) {
            EXPECT_FLOAT_EQ(digit->getScale(), 2.0f / 3.0f);
            xs.push_back(digit->getPositionX());
        }
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 3u);
    // The two places stand at 212 and 298, 86 apart, so the middle is 255. Half a step beyond them
    // gives the limits 169 and 341, between which the outer digits must stay.
    EXPECT_NEAR((xs.front() + xs.back()) / 2.0f, (212.0f + 298.0f) / 2.0f, 1e-3f);
    EXPECT_GT(xs.front(), 212.0f - 86.0f / 2.0f);
    EXPECT_LT(xs.back(), 298.0f + 86.0f / 2.0f);

    // Going back to two digits has to undo the shrinking. Hidden places may keep any scale, as
    // nobody sees them.
    pad_->setScore(12);
    EXPECT_EQ(digits().front(), "b1.png");
    for (GameNum* digit : findAll<GameNum>(pad_.get())) {
        EXPECT_TRUE(!digit->isVisible() || digit->getScale() == 1.0f);
    }
}

TEST_F(ScoreLabelTest, NextButtonCountsOnlyOnceDroppedAndGoesHomeWithThePauseSound)
{
    auto* next = find<engine::MenuItemImage>(pad_.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPosition(), engine::Vec2(262.0f, 132.0f));
    // Where the button will be once the pad rests in the middle of the screen.
    const engine::Vec2 restingSpot(396.0f - 260.0f + 262.0f, 640.0f - 340.0f + 132.0f);
    // The resting spot above uses half of this size, 260 and 340, to get from the pad's centre to
    // its lower left corner. That puts the button at (398, 432); with another size the taps would
    // miss it.
    ASSERT_EQ(pad_->getContentSize(), engine::Size(520.0f, 680.0f));

    // The pad is still parked at y 1900, so this tap on the later spot meets no button and the
    // scene stays.
    tap(restingSpot.x, restingSpot.y);
    step(0.1);
    EXPECT_EQ(runningScene(), scene_.get());

    pad_->setPosition(396.0f, 640.0f);
    // Taken before the press, as going home must leave the list of search paths as it was.
    const std::vector<std::string> pathsBefore = context().files().getSearchPaths();
    tap(restingSpot.x, restingSpot.y);
    step(0.1);
    EXPECT_NE(runningScene(), scene_.get());
    EXPECT_NE(find<HomeScene>(), nullptr);
    EXPECT_EQ(context().files().getSearchPaths(), pathsBefore) << "the home menu's own factory";
    EXPECT_TRUE(stoppedEffectsThenPlayed("effect pause.wav"));
}

}  // namespace
