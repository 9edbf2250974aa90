/*
 * Checks the winner pad on its own: what it is built from, how its button is bound, and where that
 * button lands when the pad is turned. A fresh pad is made for each test, after the base fixture
 * has set up the game context it is created from.
 */
#include "game/widgets/WinnerPad.h"

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

class WinnerPadTest : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        pad_ = WinnerPad::create(gameContext());
        ASSERT_TRUE(pad_);
    }

    engine::RefPtr<WinnerPad> pad_;
};

TEST_F(WinnerPadTest, HangsItsButtonBelowThePicture)
{
    EXPECT_EQ(pad_->getImageName(), "winner_bg.png");
    ASSERT_EQ(pad_->getChildrenCount(), 1u);
    auto* menu = dynamic_cast<engine::Menu*>(pad_->getChildren().front().get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(menu->getAnchorPoint(), engine::Vec2(0.0f, 0.0f));

    engine::MenuItemImage* button = pad_->getItem();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getParent(), menu);
    EXPECT_EQ(button->getPosition(), engine::Vec2(230.0f, -47.0f));
    auto* picture = dynamic_cast<engine::Sprite*>(button->getNormalImage());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getImageName(), "winner_next.png");
}

TEST_F(WinnerPadTest, ButtonDoesNothingUntilTheOwnerBindsIt)
{
    // Nothing is bound yet, so there is no result to compare; the test gets past this press simply
    // by returning from it.
    pad_->getItem()->activate();
    int presses = 0;
    pad_->getItem()->setCallback([&presses](engine::Ref*) { ++presses; });
    pad_->getItem()->activate();
    EXPECT_EQ(presses, 1);

    // Takes the place of the callback set above: 1 + 10 gives 11, where keeping both would give
    // 12.
    pad_->setOnNext([&presses] { presses += 10; });
    pad_->getItem()->activate();
    EXPECT_EQ(presses, 11);
    pad_->setOnNext(nullptr);
    pad_->getItem()->activate();
    EXPECT_EQ(presses, 11);
}

// Turned to face the upper player, the button ends up on that player's side of the pad.
TEST_F(WinnerPadTest, TurnedPadKeepsItsButtonOnTheWinnersSide)
{
    pad_->setPosition(403.0f, 894.0f);
    pad_->setRotation(180.0f);
    const engine::Vec2 button = pad_->getItem()->convertToWorldSpace(pad_->getItem()->getAnchorPointInPoints());
    const engine::Vec2 centre = pad_->convertToWorldSpace(pad_->getAnchorPointInPoints());
    // The button hangs at y -47, under the pad; after half a turn it must lie more than half the
    // pad's height above the anchor point.
    EXPECT_GT(button.y, centre.y + pad_->getContentSize().height / 2.0f);
}

}  // namespace
