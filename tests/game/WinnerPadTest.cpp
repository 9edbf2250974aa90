#include "game/widgets/WinnerPad.h"

#include <gtest/gtest.h>

#include "engine/platform/FileSystem.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kSearchPaths[] = {"res", "res/fishes", "res/sound", "res/home",
                                        "res/game", "res/number", "res/win", "res/pause"};

class WinnerPadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::getInstance()->reset();
        engine::FileSystem* files = engine::FileSystem::getInstance();
        files->reset();
        files->setResourceRoot(TIDEPOOL_SOURCE_DIR);
        for (const char* path : kSearchPaths) {
            files->addSearchPath(path);
        }
        pad_ = WinnerPad::create();
        ASSERT_TRUE(pad_);
    }

    void TearDown() override
    {
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileSystem::getInstance()->reset();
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
    pad_->getItem()->activate();
    int presses = 0;
    pad_->getItem()->setCallback([&presses](engine::Ref*) { ++presses; });
    pad_->getItem()->activate();
    EXPECT_EQ(presses, 1);
}

// Turned to face the upper player, the button ends up on that player's side of the pad.
TEST_F(WinnerPadTest, TurnedPadKeepsItsButtonOnTheWinnersSide)
{
    pad_->setPosition(403.0f, 894.0f);
    pad_->setRotation(180.0f);
    const engine::Vec2 button = pad_->getItem()->convertToWorldSpace(pad_->getItem()->getAnchorPointInPoints());
    const engine::Vec2 centre = pad_->convertToWorldSpace(pad_->getAnchorPointInPoints());
    EXPECT_GT(button.y, centre.y + pad_->getContentSize().height / 2.0f);
}

}  // namespace
