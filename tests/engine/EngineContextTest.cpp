#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/actions/MoveBy.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Scene.h"
#include "support/FakeView.h"

using namespace engine;

namespace {

// Scenes and layers run without a view (a test, a loader) take the size the runner gave; with a view,
// the view's design size as it is when they enter the tree.
TEST(EngineContext, WithoutAViewScenesTakeTheGivenDesignSize)
{
    for (const Size& size : {Size(800.0f, 1280.0f), Size(800.0f, 1733.3f), Size(600.0f, 800.0f)}) {
        EngineContext context(size);
        RefPtr<Scene> scene = Scene::create();
        RefPtr<Layer> layer = Layer::create();
        scene->addChild(layer);
        context.director().runWithScene(scene);
        EXPECT_EQ(scene->getContentSize(), size);
        EXPECT_EQ(layer->getContentSize(), size);
        EXPECT_EQ(context.director().getWinSize(), size);

        RefPtr<Scene> next = Scene::create();
        context.director().setOpenGLView(makeRef<support::FakeView>(Size(800.0f, 1422.2f)));
        context.director().replaceScene(next);
        context.director().stepFrame(0.0f);
        EXPECT_EQ(next->getContentSize(), Size(800.0f, 1422.2f));
    }
}

// Two engines in one process (two tests' fixtures, a loader beside the game) share no timer or
// action: a node runs on the engine whose tree it entered, takes what it gathered along when it
// moves, and may outlive the engine it left.
TEST(EngineContext, ANodeRunsOnTheEngineWhoseTreeItEntered)
{
    RefPtr<Node> node = Node::create();
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, 0.1f, "tick");
    node->runAction(MoveBy::create(1.0f, {100.0f, 0.0f}));
    EngineContext other(Size(800.0f, 1280.0f));
    RefPtr<Scene> elsewhere = Scene::create();
    other.director().runWithScene(elsewhere);
    {
        EngineContext first(Size(800.0f, 1280.0f));
        RefPtr<Scene> scene = Scene::create();
        first.director().runWithScene(scene);
        scene->addChild(node);
        other.director().stepFrame(0.5f);
        EXPECT_EQ(ticks, 0);
        first.director().stepFrame(0.25f);
        first.director().stepFrame(0.25f);
        EXPECT_EQ(ticks, 5);
        EXPECT_NEAR(node->getPositionX(), 50.0f, 1e-3f);
        node->removeFromParentAndCleanup(false);
        first.director().stepFrame(0.5f);
    }
    EXPECT_EQ(ticks, 5);
    elsewhere->addChild(node);
    other.director().stepFrame(0.25f);
    other.director().stepFrame(0.25f);
    EXPECT_EQ(ticks, 10);
    EXPECT_NEAR(node->getPositionX(), 100.0f, 1e-3f);
}

// Whatever a run left behind, a reset gives the next one a fresh engine.
TEST(EngineContext, ResetLeavesNothingOfTheRunBefore)
{
    EngineContext context(Size(800.0f, 1280.0f));
    std::vector<std::string> lines;
    Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
    context.random().seed(5);
    context.files().setResourceRoot(platformtest::fixtureRoot());
    context.files().addSearchPath("pictures");
    context.store().setIntegerForKey("best", 12);
    context.textures().addImage("halves.png");
    context.audio().setEffectsVolume(0.5f);
    RefPtr<Scene> scene = Scene::create();
    context.director().runWithScene(scene);
    scene->runAction(MoveBy::create(1.0f, {1.0f, 0.0f}));
    scene->schedule([](float) {}, 0.1f, "tick");
    context.director().stepFrame(0.5f);
    context.audio().stopAllEffects();
    ASSERT_EQ(context.textures().count(), 1u);
    ASSERT_FALSE(context.audio().recordedCalls().empty());
    ASSERT_EQ(scene->getNumberOfRunningActions(), 1u);

    context.reset();
    lines.clear();

    EXPECT_EQ(context.director().getRunningScene(), nullptr);
    EXPECT_EQ(context.director().getTotalTime(), 0.0);
    EXPECT_EQ(context.director().getScheduler()->timerCount(), 0u);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(context.random().currentSeed());
    EXPECT_TRUE(context.files().getSearchPaths().empty());
    EXPECT_EQ(context.store().getIntegerForKey("best", 0), 0);
    EXPECT_EQ(context.textures().count(), 0u);
    EXPECT_TRUE(context.audio().recordedCalls().empty());
    EXPECT_EQ(context.audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(lines.empty()) << "the run's log sink outlived the reset";
}

// The audio log's times are the director's virtual time, handed over by the context.
TEST(EngineContext, AudioIsRecordedOnTheDirectorsClock)
{
    EngineContext context(Size(800.0f, 1280.0f));
    context.director().runWithScene(Scene::create());
    context.director().stepFrame(0.25f);
    context.audio().stopAllEffects();
    ASSERT_FALSE(context.audio().recordedCalls().empty());
    EXPECT_EQ(context.audio().recordedCalls().front(), "0.25 stopEffects");
}

}  // namespace
