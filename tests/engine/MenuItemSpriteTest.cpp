/*
 * Checks that a menu item given one node for both its normal and pressed pictures holds it once,
 * as the normal picture, and keeps it on show through a press. Each table entry reaches that state
 * by another route, starting from the node the test passes in, and one parameterised test puts
 * every result through the same touch and release.
 */
#include "engine/scene/MenuItemSprite.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "support/EngineHarness.h"
#include "support/FakeTexture.h"

using namespace engine;

namespace {

RefPtr<Node> picture(const std::string& name)
{
    return Sprite::create(SpriteFrame::create(support::FakeTexture::create(name, 50, 50), {0, 0, 50, 50}));
}

struct SameNodeCase {
    std::string name;
    // Builds an item whose normal and pressed pictures end up as one node.
    std::function<RefPtr<MenuItemSprite>(const RefPtr<Node>&)> build;
};

const SameNodeCase kSameNodeCases[] = {
    {"BothAtCreation", [](const RefPtr<Node>& p) { return MenuItemSprite::create(p, p, nullptr); }},
    {"NormalSetAsPressed",
     [](const RefPtr<Node>& p) {
         RefPtr<MenuItemSprite> item = MenuItemSprite::create(p, picture("down.png"), nullptr);
         item->setSelectedImage(p);
         return item;
     }},
    {"PressedSetAsNormal",
     [](const RefPtr<Node>& p) {
         // The node starts in the pressed role here, so setNormalImage has to move it across and
         // leave the pressed role empty.
         RefPtr<MenuItemSprite> item = MenuItemSprite::create(picture("up.png"), p, nullptr);
         item->setNormalImage(p);
         return item;
     }},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SameNodeCase for failures to print the name.
void PrintTo(const SameNodeCase& sameNode, std::ostream* out)
{
    *out << sameNode.name;
}

class SameNode : public support::EngineHarness, public testing::WithParamInterface<SameNodeCase> {};

// The item takes the node as its only picture, shown pressed or not.
TEST_P(SameNode, IsTheOnlyPictureAndShowsPressedOrNot)
{
    RefPtr<Node> only = picture("only.png");
    RefPtr<MenuItemSprite> item = GetParam().build(only);
    item->setPosition(100, 100);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(Menu::create({item}));
    runScene(scene);
    EXPECT_EQ(item->getNormalImage(), only.get());
    EXPECT_EQ(item->getSelectedImage(), nullptr);
    // In the two setter cases this also shows that the replaced picture has left the item.
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(only->getParent(), item.get());
    EXPECT_TRUE(only->isVisible());

    touchDown(0, 100, 100);
    stepFrames(1);
    EXPECT_TRUE(item->isSelected());
    EXPECT_TRUE(only->isVisible());
    touchUp(0, 100, 100);
    stepFrames(1);
    EXPECT_TRUE(only->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MenuItemSprite, SameNode, testing::ValuesIn(kSameNodeCases),
                         [](const testing::TestParamInfo<SameNodeCase>& info) { return info.param.name; });

}  // namespace
