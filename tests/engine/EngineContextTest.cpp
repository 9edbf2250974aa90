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

// Scenes and layers made before any view (a test, a loader) take the size the runner gave.
TEST(EngineContext, WithoutAViewScenesTakeTheGivenDesignSize)
{
    for (const Size& size : {Size(800.0f, 1280.0f), Size(800.0f, 1733.3f), Size(600.0f, 800.0f)}) {
        EngineContext context(size);
        EXPECT_EQ(Scene::create()->getContentSize(), size);
        EXPECT_EQ(Layer::create()->getContentSize(), size);
        EXPECT_EQ(EngineContext::current().director().getWinSize(), size);
        EngineContext::current().director().setOpenGLView(makeRef<support::FakeView>(Size(800.0f, 1422.2f)));
        EXPECT_EQ(Scene::create()->getContentSize(), Size(800.0f, 1422.2f));
    }
}

// Whatever a run left behind, a reset gives the next one a fresh engine.
TEST(EngineContext, ResetLeavesNothingOfTheRunBefore)
{
    EngineContext context(Size(800.0f, 1280.0f));
    std::vector<std::string> lines;
    Log::setSink([&lines](const std::string& line) { lines.push_back(line); });
    Random::seed(5);
    EngineContext::current().files().setResourceRoot(platformtest::fixtureRoot());
    EngineContext::current().files().addSearchPath("pictures");
    EngineContext::current().store().setIntegerForKey("best", 12);
    EngineContext::current().textures().addImage("halves.png");
    EngineContext::current().audio().setEffectsVolume(0.5f);
    RefPtr<Scene> scene = Scene::create();
    EngineContext::current().director().runWithScene(scene);
    scene->runAction(MoveBy::create(1.0f, {1.0f, 0.0f}));
    scene->schedule([](float) {}, 0.1f, "tick");
    EngineContext::current().director().stepFrame(0.5f);
    EngineContext::current().audio().stopAllEffects();
    ASSERT_EQ(EngineContext::current().textures().count(), 1u);
    ASSERT_FALSE(EngineContext::current().audio().recordedCalls().empty());
    ASSERT_EQ(scene->getNumberOfRunningActions(), 1u);

    context.reset();
    lines.clear();

    EXPECT_EQ(EngineContext::current().director().getRunningScene(), nullptr);
    EXPECT_EQ(EngineContext::current().director().getTotalTime(), 0.0);
    EXPECT_EQ(EngineContext::current().director().getScheduler()->timerCount(), 0u);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(Random::currentSeed());
    EXPECT_TRUE(EngineContext::current().files().getSearchPaths().empty());
    EXPECT_EQ(EngineContext::current().store().getIntegerForKey("best", 0), 0);
    EXPECT_EQ(EngineContext::current().textures().count(), 0u);
    EXPECT_TRUE(EngineContext::current().audio().recordedCalls().empty());
    EXPECT_EQ(EngineContext::current().audio().getEffectsVolume(), 1.0f);
    EXPECT_TRUE(lines.empty()) << "the run's log sink outlived the reset";
}

// The audio log's times are the director's virtual time, handed over by the context.
TEST(EngineContext, AudioIsRecordedOnTheDirectorsClock)
{
    EngineContext context(Size(800.0f, 1280.0f));
    EngineContext::current().director().runWithScene(Scene::create());
    EngineContext::current().director().stepFrame(0.25f);
    EngineContext::current().audio().stopAllEffects();
    ASSERT_FALSE(EngineContext::current().audio().recordedCalls().empty());
    EXPECT_EQ(EngineContext::current().audio().recordedCalls().front(), "0.25 stopEffects");
}

}  // namespace
