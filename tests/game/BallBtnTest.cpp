/*
 * Runs the home menu's bubbles in a scene and steps time forward to check how they enter, leave
 * and take presses. A table holds the expected place, size and offsets of each bubble, and the
 * parameterised tests run once per row. Bubble n starts to pop up n * 0.2 seconds in, and its
 * label swings in after the ball has reached full size. Steps within a test add up in the same
 * running scene, so their order and lengths matter.
 */
#include "game/frontend/BallBtn.h"

#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "engine/scene/Layer.h"

namespace {

struct BubbleCase {
    int num;
    engine::Vec2 itemPosition;
    float pictureSide;
    float labelScale;
    // The ball ends at this x and y after leaving: 150 with the full-size label, 200 with the 0.8
    // ones.
    float leaveOffset;
};

const BubbleCase kBubbles[] = {
    {1, {406, 612}, 400, 1.0f, 150},
    {2, {194, 402}, 300, 0.8f, 200},
    {3, {412, 344}, 300, 0.8f, 200},
    {4, {616, 402}, 300, 0.8f, 200},
};

class BallBtnTest : public GameFixture {
protected:
    // Runs a scene holding only the bubble, as the home menu holds it.
    BallBtn* show(int num)
    {
        engine::RefPtr<BallBtn> bubble = BallBtn::createWithNum(gameContext(), num);
        engine::RefPtr<engine::Scene> scene = engine::Scene::create();
        scene->addChild(bubble);
        runScene(scene);
        // The raw pointer outlives the local RefPtr because the running scene holds the bubble.
        return bubble.get();
    }
};

TEST_F(BallBtnTest, OnlyOneToFourAreBubbles)
{
    EXPECT_EQ(BallBtn::createWithNum(gameContext(), 0), nullptr);
    EXPECT_EQ(BallBtn::createWithNum(gameContext(), 5), nullptr);
}

class BallBtnPerBubble : public BallBtnTest, public ::testing::WithParamInterface<BubbleCase> {};

TEST_P(BallBtnPerBubble, PopsUpInTurnThenSwingsItsLabelIn)
{
    const BubbleCase& bubbleCase = GetParam();
    BallBtn* bubble = show(bubbleCase.num);
    engine::Sprite* ball = bubble->getBallSprite();
    engine::Sprite* label = bubble->getPlayerSprite();
    const float offset = bubbleCase.pictureSide / 2.0f;
    // For bubble 4 this is 0.8: the ball is still at scale 0 one frame earlier and full size one
    // frame after 1.2.
    const float popAt = bubbleCase.num * 0.2f;

    EXPECT_EQ(bubble->getItem()->getPosition(), bubbleCase.itemPosition);
    EXPECT_EQ(ball->getPosition(), engine::Vec2(offset, offset));
    EXPECT_FLOAT_EQ(label->getScale(), bubbleCase.labelScale);

    step(popAt - kFrame);
    EXPECT_FLOAT_EQ(ball->getScale(), 0.0f);
    step(0.4 + 2 * kFrame);
    EXPECT_FLOAT_EQ(ball->getScale(), 1.0f);
    EXPECT_NEAR(ball->getPositionX(), 0.0f, 1e-3);
    EXPECT_NEAR(ball->getPositionY(), 0.0f, 1e-3);
    EXPECT_EQ(label->getOpacity(), 0);
    EXPECT_FLOAT_EQ(label->getRotation(), -150.0f);

    step(1.0);
    EXPECT_EQ(label->getOpacity(), 255);
    EXPECT_NEAR(label->getRotation(), 0.0f, 1e-3);
}

TEST_P(BallBtnPerBubble, LeavingOffsetFollowsTheLabelScale)
{
    const BubbleCase& bubbleCase = GetParam();
    BallBtn* bubble = show(bubbleCase.num);
    // Longer than the slowest entrance: bubble 4 has settled by about 0.8 + 0.4 + 1.0 = 2.2
    // seconds.
    step(2.5);
    bubble->onClick();
    EXPECT_EQ(audioCount("effect homebtn.wav"), 1);

    step(BallBtn::kLeaveSeconds + kFrame);
    engine::Sprite* ball = bubble->getBallSprite();
    EXPECT_FLOAT_EQ(ball->getScale(), 0.0f);
    EXPECT_NEAR(ball->getPositionX(), bubbleCase.leaveOffset, 1e-3);
    EXPECT_NEAR(ball->getPositionY(), bubbleCase.leaveOffset, 1e-3);
    EXPECT_EQ(bubble->getPlayerSprite()->getOpacity(), 0);
    EXPECT_NEAR(bubble->getPlayerSprite()->getRotation(), -150.0f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(BallBtn, BallBtnPerBubble, ::testing::ValuesIn(kBubbles),
                         [](const auto& info) { return "Bubble" + std::to_string(info.param.num); });

TEST_F(BallBtnTest, PressedBeforeItsEntranceItNeverShows)
{
    BallBtn* bubble = show(4);
    bubble->onClick();
    step(3.0);
    EXPECT_FLOAT_EQ(bubble->getBallSprite()->getScale(), 0.0f);
    EXPECT_EQ(bubble->getPlayerSprite()->getOpacity(), 0);
}

TEST_F(BallBtnTest, TakesPressesOnItsWholePictureBeforeItHasPoppedUp)
{
    BallBtn* bubble = show(1);
    int presses = 0;
    bubble->getItem()->setCallback([&presses](engine::Ref*) { ++presses; });
    const engine::Vec2 centre = bubble->getItem()->getPosition();

    // The picture is 400 wide, so 199 from its centre is still inside and 202 is outside.
    tap(centre.x + 199, centre.y - 199);
    EXPECT_EQ(presses, 1);
    tap(centre.x + 202, centre.y);
    EXPECT_EQ(presses, 1);
    EXPECT_FLOAT_EQ(bubble->getBallSprite()->getScale(), 0.0f);
}

}  // namespace
