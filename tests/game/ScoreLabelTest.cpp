#include "game/widgets/ScoreLabel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingleLayerFixture.h"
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
        pad_ = ScoreLabel::create();
        scene_->addChild(pad_, pad_->getLocalZOrder(), 123);
        runScene(scene_);
    }

    // The digit pictures in the order tens and ones of the score, then of the best.
    std::vector<std::string> digits() const
    {
        std::vector<std::string> names;
        for (GameNum* digit : findAll<GameNum>(pad_.get())) {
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
    EXPECT_EQ(digits(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_FALSE(pad_->hasNewRecord());
    pad_->addNew();
    EXPECT_TRUE(pad_->hasNewRecord());
}

struct DigitsCase {
    const char* name;
    int score;
    int best;
    std::vector<std::string> shows;
};

class ScoreLabelDigitsTest : public ScoreLabelTest, public ::testing::WithParamInterface<DigitsCase> {};

TEST_P(ScoreLabelDigitsTest, ScoreInBPicturesBestInTPicturesTwoPlacesEach)
{
    pad_->setScore(GetParam().score);
    pad_->setBest(GetParam().best);
    EXPECT_EQ(digits(), GetParam().shows);
    EXPECT_EQ(pad_->getScore(), GetParam().score);
    EXPECT_EQ(pad_->getBest(), GetParam().best);
}

INSTANTIATE_TEST_SUITE_P(
    Values, ScoreLabelDigitsTest,
    ::testing::Values(DigitsCase{"Single", 7, 12, {"b0.png", "b7.png", "t1.png", "t2.png"}},
                      DigitsCase{"Zero", 0, 0, {"b0.png", "b0.png", "t0.png", "t0.png"}},
                      DigitsCase{"BestAboveAHundred", 40, 123, {"b4.png", "b0.png", "t2.png", "t3.png"}},
                      DigitsCase{"ScoreAboveAHundred", 105, 105, {"b0.png", "b5.png", "t0.png", "t5.png"}}),
    [](const ::testing::TestParamInfo<DigitsCase>& info) { return info.param.name; });

TEST_F(ScoreLabelTest, NextButtonCountsOnlyOnceDroppedAndGoesHomeWithThePauseSound)
{
    auto* next = find<engine::MenuItemImage>(pad_.get());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPosition(), engine::Vec2(262.0f, 132.0f));
    // Where the button will be once the pad rests in the middle of the screen.
    const engine::Vec2 restingSpot(396.0f - 260.0f + 262.0f, 640.0f - 340.0f + 132.0f);
    ASSERT_EQ(pad_->getContentSize(), engine::Size(520.0f, 680.0f));

    tap(restingSpot.x, restingSpot.y);
    step(0.1);
    EXPECT_EQ(runningScene(), scene_.get());

    pad_->setPosition(396.0f, 640.0f);
    const std::vector<std::string> pathsBefore = engine::FileSystem::getInstance()->getSearchPaths();
    tap(restingSpot.x, restingSpot.y);
    step(0.1);
    EXPECT_NE(runningScene(), scene_.get());
    EXPECT_NE(find<HomeScene>(), nullptr);
    EXPECT_EQ(engine::FileSystem::getInstance()->getSearchPaths(), pathsBefore) << "the home menu's own factory";
    EXPECT_TRUE(stoppedEffectsThenPlayed("effect pause.wav"));
}

}  // namespace
