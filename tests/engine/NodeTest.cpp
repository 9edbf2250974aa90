#include <string>
#include <vector>

#include "engine/scene/ColorLayer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineHarness.h"
#include "support/FakeTexture.h"

using namespace engine;

namespace {

using support::FakeTexture;

RefPtr<Sprite> spriteOf(const std::string& name, int width = 10, int height = 10)
{
    return Sprite::createWithTexture(FakeTexture::create(name, width, height));
}

// The texture names in the order the frame draws them.
std::vector<std::string> drawnNames(const DrawList& list)
{
    std::vector<std::string> names;
    for (const DrawCommand& command : list.commands) {
        names.push_back(command.texture != nullptr ? command.texture->getName() : "colour");
    }
    return names;
}

// Writes every lifecycle call into a shared journal as it arrives, before passing it on.
class JournalNode : public Node {
public:
    static RefPtr<JournalNode> create(std::string name, std::vector<std::string>& journal)
    {
        return make(new JournalNode(std::move(name), journal));
    }
    void onEnter() override
    {
        journal_.push_back(name_ + " enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override
    {
        journal_.push_back(name_ + " entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override
    {
        journal_.push_back(name_ + " exit");
        Node::onExit();
    }
    void cleanup() override
    {
        journal_.push_back(name_ + " cleanup");
        Node::cleanup();
    }

private:
    JournalNode(std::string name, std::vector<std::string>& journal) : name_(std::move(name)), journal_(journal) {}

    std::string name_;
    std::vector<std::string>& journal_;
};

class NodeTest : public support::EngineHarness {};

TEST_F(NodeTest, ChildrenDrawByZThenArrivalWithNegativeZBelowTheParent)
{
    RefPtr<Sprite> parent = spriteOf("parent");
    parent->addChild(spriteOf("z1-first"), 1);
    parent->addChild(spriteOf("below"), -1);
    parent->addChild(spriteOf("z0"));
    parent->addChild(spriteOf("z1-second"), 1);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(parent);
    runScene(scene);

    DrawList list;
    director()->buildDrawList(list);
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"below", "parent", "z0", "z1-first", "z1-second"}));

    parent->getChildren()[1]->setLocalZOrder(5);
    director()->buildDrawList(list);
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"below", "parent", "z1-first", "z1-second", "z0"}));
}

TEST_F(NodeTest, TagsDefaultToMinusOneAndAddChildKeepsWhatItIsNotGiven)
{
    RefPtr<Node> parent = Node::create();
    RefPtr<Node> plain = Node::create();
    EXPECT_EQ(plain->getTag(), -1);
    RefPtr<Node> tagged = Node::create();
    tagged->setTag(101);
    tagged->setLocalZOrder(100);
    parent->addChild(plain);
    parent->addChild(tagged);
    parent->addChild(Node::create(), 3, 7);

    EXPECT_EQ(parent->getChildByTag(101), tagged.get());
    EXPECT_EQ(tagged->getLocalZOrder(), 100);
    EXPECT_EQ(parent->getChildByTag(7)->getLocalZOrder(), 3);
    EXPECT_EQ(parent->getChildByTag(0), nullptr);
}

TEST_F(NodeTest, AddChildRefusesASecondParentAndCycles)
{
    RefPtr<Node> a = Node::create();
    RefPtr<Node> b = Node::create();
    RefPtr<Node> c = Node::create();
    a->addChild(b);
    b->addChild(c);
    c->addChild(a);
    RefPtr<Node> other = Node::create();
    other->addChild(b);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), a.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(logLines().size(), 2u);
}

TEST_F(NodeTest, BoundingBoxFollowsScaleAndClockwiseRotation)
{
    struct Case {
        float scale;
        float rotation;
        Rect expected;
    };
    // A 100 x 50 sprite centred on (200, 300).
    const Case cases[] = {
        {1.0f, 0.0f, {150, 275, 100, 50}},
        {2.0f, 0.0f, {100, 250, 200, 100}},
        {2.0f, 90.0f, {150, 200, 100, 200}},
        {1.0f, 45.0f, {200 - 53.033f, 300 - 53.033f, 106.066f, 106.066f}},
        {0.5f, 180.0f, {175, 287.5f, 50, 25}},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> sprite = spriteOf("fish", 100, 50);
        sprite->setPosition(200, 300);
        sprite->setScale(c.scale);
        sprite->setRotation(c.rotation);
        const Rect box = sprite->getBoundingBox();
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " rotation " << c.rotation);
        EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3f);
        EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3f);
        EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3f);
        EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3f);
    }
}

TEST_F(NodeTest, ClockwiseRotationAndNodeSpaceRoundTrip)
{
    RefPtr<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90.0f);
    parent->setScale(2.0f);
    RefPtr<Node> child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);

    // Clockwise in a y-up world turns +x towards -y.
    const Vec2 world = child->convertToWorldSpace({0, 0});
    EXPECT_NEAR(world.x, 100.0f, 1e-4f);
    EXPECT_NEAR(world.y, 80.0f, 1e-4f);
    const Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 0.0f, 1e-4f);
    EXPECT_NEAR(back.y, 0.0f, 1e-4f);
}

TEST_F(NodeTest, LifecycleFollowsTheRunningTree)
{
    std::vector<std::string> journal;
    RefPtr<Scene> scene = Scene::create();
    runScene(scene);
    RefPtr<JournalNode> parent = JournalNode::create("parent", journal);
    parent->addChild(JournalNode::create("child", journal));
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    parent->removeFromParent();
    EXPECT_FALSE(parent->isRunning());
    EXPECT_EQ(journal, (std::vector<std::string>{"parent enter", "child enter", "parent entered", "child entered",
                                                 "parent exit", "child exit", "parent cleanup", "child cleanup"}));
}

TEST_F(NodeTest, ChildRemovedByASiblingDuringAWalkIsNotEntered)
{
    struct Remover : Node {
        static RefPtr<Remover> create() { return make(new Remover()); }
        void onEnter() override
        {
            Node::onEnter();
            getParent()->removeChildByTag(2);
        }
    };
    std::vector<std::string> journal;
    RefPtr<Node> parent = Node::create();
    parent->addChild(Remover::create());
    parent->addChild(JournalNode::create("victim", journal), 0, 2);
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(parent);
    runScene(scene);
    EXPECT_EQ(parent->getChildrenCount(), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"victim cleanup"}));
}

TEST_F(NodeTest, NodeRemovedWhileTheTreeDrawsIsSkippedAndOutlivesTheWalk)
{
    struct Remover : Node {
        static RefPtr<Remover> create() { return make(new Remover()); }
        void draw(DrawList&, const AffineTransform&) override { getParent()->removeChildByTag(2); }
    };
    RefPtr<Node> parent = Node::create();
    parent->addChild(Remover::create());
    parent->addChild(spriteOf("victim"), 0, 2);
    parent->addChild(spriteOf("after"));
    DrawList list;
    parent->visit(list, AffineTransform::identity());
    EXPECT_EQ(drawnNames(list), (std::vector<std::string>{"after"}));
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeTest, NodesThatCannotShowAreSkipped)
{
    struct Case {
        std::string name;
        std::function<void(Sprite&)> change;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"visible", [](Sprite&) {}, {"parent", "child"}},
        {"invisible hides the subtree", [](Sprite& s) { s.setVisible(false); }, {}},
        {"scale 0 hides the subtree", [](Sprite& s) { s.setScaleY(0.0f); }, {}},
        {"opacity 0 hides only its own picture", [](Sprite& s) { s.setOpacity(0); }, {"child"}},
    };
    for (const Case& c : cases) {
        RefPtr<Sprite> parent = spriteOf("parent");
        parent->addChild(spriteOf("child"));
        c.change(*parent);
        DrawList list;
        parent->visit(list, AffineTransform::identity());
        EXPECT_EQ(drawnNames(list), c.expected) << c.name;
    }
}

TEST_F(NodeTest, SpriteDrawsItsFrameWithItsOwnColourAndOpacity)
{
    RefPtr<Texture> sheet = FakeTexture::create("sheet.png", 64, 64);
    RefPtr<Sprite> sprite = Sprite::create(SpriteFrame::create(sheet, {16, 8, 32, 20}));
    sprite->setPosition(100, 200);
    sprite->setColor({255, 0, 0});
    sprite->setOpacity(128);
    RefPtr<Sprite> child = Sprite::create(SpriteFrame::create(nullptr, {0, 0, 5, 5}));
    sprite->addChild(child);

    DrawList list;
    sprite->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& quad = list.commands[0];
    EXPECT_EQ(quad.kind, DrawCommand::Kind::TexturedQuad);
    EXPECT_EQ(quad.texture, sheet.get());
    EXPECT_EQ(quad.textureRect, Rect(16, 8, 32, 20));
    EXPECT_EQ(quad.size, Size(32, 20));
    EXPECT_EQ(quad.color, Color4B(255, 0, 0, 128));
    const Vec2 bottomLeft = quad.transform.apply(Vec2(0, 0));
    EXPECT_FLOAT_EQ(bottomLeft.x, 84.0f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 190.0f);

    EXPECT_EQ(sprite->getImageName(), "sheet.png");
    EXPECT_EQ(child->getImageName(), "");
    EXPECT_EQ(child->getContentSize(), Size(0, 0));
}

TEST_F(NodeTest, ColorLayerDrawsAQuadOfItsColourAndDefaultsFollowTheWindow)
{
    setDesignSize(800, 1400);
    RefPtr<ColorLayer> dimmer = ColorLayer::create(Color4B(0, 0, 0, 160));
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(dimmer);
    runScene(scene);
    EXPECT_EQ(dimmer->getContentSize(), Size(800, 1400));
    EXPECT_EQ(scene->getContentSize(), Size(800, 1400));
    EXPECT_EQ(dimmer->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(Sprite::create()->getAnchorPoint(), Vec2(0.5f, 0.5f));

    DrawList list;
    ColorLayer::create(Color4B(10, 20, 30, 40), 100, 50)->visit(list, AffineTransform::identity());
    ASSERT_EQ(list.commands.size(), 1u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::ColorQuad);
    EXPECT_EQ(list.commands[0].size, Size(100, 50));
    EXPECT_EQ(list.commands[0].color, Color4B(10, 20, 30, 40));
}

TEST(NodeProps, SetKeepsFirstOrderAndTypes)
{
    NodeProps props;
    props.set("stage", 3);
    props.set("name", "home");
    props.set("advancing", false);
    props.set("stage", 4);
    ASSERT_EQ(props.entries().size(), 3u);
    EXPECT_EQ(props.entries()[0].first, "stage");
    EXPECT_EQ(std::get<int>(props.entries()[0].second), 4);
    EXPECT_EQ(std::get<std::string>(*props.find("name")), "home");
    EXPECT_EQ(props.find("missing"), nullptr);
}

TEST(Scene, CreateWithHoldsJustItsContentAndRefusesNothing)
{
    RefPtr<Node> layer = Node::create();
    RefPtr<Scene> scene = Scene::createWith(layer);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->getChildren().size(), 1u);
    EXPECT_EQ(scene->getChildren().front(), layer);
    EXPECT_FALSE(Scene::createWith(nullptr));
}

}  // namespace
