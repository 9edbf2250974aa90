#include "game/widgets/StartNum.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SingleLayerFixture.h"
#include "engine/platform/EngineContext.h"
#include "engine/scene/Scene.h"

namespace {

class StartNumTest : public SingleLayerFixture {
protected:
    StartNum& runCountdown(float rotation)
    {
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        countdown_ = StartNum::create(gameContext());
        countdown_->setRotation(rotation);
        scene->addChild(countdown_);
        countdown_->begin();
        runScene(scene);
        return *countdown_;
    }

    engine::RefPtr<StartNum> countdown_;
};

TEST_F(StartNumTest, ShowsThreeTwoOneEachWithItsSoundAndEndsShrunkAfterTwoPointSixSeconds)
{
    StartNum& countdown = runCountdown(0.0f);
    EXPECT_EQ(countdown.getPosition(), engine::Vec2(411.0f, 691.0f));
    EXPECT_EQ(countdown.getLocalZOrder(), 100);
    EXPECT_EQ(countdown.getScale(), 1.0f);

    std::vector<std::string> pictures{countdown.getImageName()};
    for (int frame = 0; frame < 200; ++frame) {
        stepFrames(1);
        if (pictures.back() != countdown.getImageName()) {
            pictures.push_back(countdown.getImageName());
        }
    }
    EXPECT_EQ(pictures, (std::vector<std::string>{"game_start3.png", "game_start2.png", "game_start1.png"}));
    EXPECT_EQ(context().audio().recordedCalls(),
              (std::vector<std::string>{"0.30 effect start321.wav", "1.00 effect start321.wav",
                                        "1.80 effect start321.wav"}));
    EXPECT_EQ(countdown.getScale(), 0.0f);
    EXPECT_EQ(countdown.getNumberOfRunningActions(), 0u);
}

TEST_F(StartNumTest, TurnedCountdownStaysTurnedAndInPlace)
{
    StartNum& countdown = runCountdown(180.0f);
    step(1.15);
    EXPECT_EQ(countdown.getImageName(), "game_start2.png");
    EXPECT_GT(countdown.getScale(), 0.0f);
    EXPECT_LT(countdown.getScale(), 1.0f);
    EXPECT_EQ(countdown.getRotation(), 180.0f);
    EXPECT_EQ(countdown.getPosition(), engine::Vec2(411.0f, 691.0f));
}

}  // namespace
