/*
 * Checks how scene numbers become scenes. sceneForName() builds a scene and returns it, while
 * enter() also makes it the running one; an unknown number gives no scene and leaves the running
 * one alone. The tests see the effects through the engine's search paths, texture cache and log,
 * so the fixture points the file system at the real resources before it builds the GameContext.
 */
#include "game/shell/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "game/context/GameContext.h"
#include "game/frontend/HomeScene.h"
#include "game/common/ResourceNames.h"
#include "support/EngineHarness.h"

namespace {

class SceneManagerTest : public support::EngineHarness {
protected:
    void SetUp() override
    {
        EngineHarness::SetUp();
        context().files().setResourceRoot(TIDEPOOL_SOURCE_DIR);
        context().files().addSearchPath("res");
        game_.emplace(context());
    }

    void TearDown() override
    {
        // The engine goes first because its scenes may still refer to the GameContext; resetting
        // game_ earlier would leave them with a dangling reference.
        EngineHarness::TearDown();
        game_.reset();
    }

    GameContext& gameContext() { return *game_; }

    // Counts repeats too, since the list of search paths may hold the same folder more than once.
    long homeFolders()
    {
        const auto& paths = context().files().getSearchPaths();
        return std::count(paths.begin(), paths.end(), "res/home");
    }

private:
    std::optional<GameContext> game_;
};

TEST_F(SceneManagerTest, UnknownNumberKeepsTheRunningScene)
{
    runScene(engine::Scene::create());
    engine::Scene* running = runningScene();

    // Both ways in are tried with a bad number: 7 through the builder, which returns null, and -1
    // through enter().
    EXPECT_FALSE(SceneManager::sceneForName(gameContext(), 7));
    SceneManager::enter(gameContext(), -1);
    // Frames are stepped before the check so that a scene change waiting for the next frame would
    // show.
    stepFrames(2);

    EXPECT_EQ(runningScene(), running);
    EXPECT_TRUE(logged("SceneManager: no scene numbered 7"));
    EXPECT_TRUE(logged("SceneManager: no scene numbered -1"));
}

// Every build adds the home folder again and finds the home pictures in the cache, one per name.
TEST_F(SceneManagerTest, HomeSceneAddsItsFolderAndLoadsItsPicturesEachTime)
{
    // Keeps whatever the scene prints while being built out of the test output; the captured text
    // is thrown away.
    testing::internal::CaptureStdout();
    engine::RefPtr<engine::Scene> first = SceneManager::sceneForName(gameContext(), SceneManager::kHomeScene);
    engine::RefPtr<engine::Scene> second = SceneManager::sceneForName(gameContext(), SceneManager::kHomeScene);
    testing::internal::GetCapturedStdout();

    // Two builds leave two entries, so adding a folder does not check whether it is already there.
    EXPECT_EQ(homeFolders(), 2);
    EXPECT_TRUE(find<HomeScene>(first.get()));
    // Entries 1 to 13 of ResourceNames are looked up by name, as the cache keys its pictures;
    // entry 0 is not part of this check.
    for (int entry = 1; entry <= 13; ++entry) {
        EXPECT_TRUE(context().textures().getTextureForKey(ResourceNames[entry])) << ResourceNames[entry];
    }
}

// With no home pictures on disk every load says which file it wanted, so the log shows the order:
// the best pad first, then the background, then the rest by position.
TEST_F(SceneManagerTest, HomePicturesAreAskedForInTheirFixedOrder)
{
    // Replaces the root from SetUp before the scene is built, so the same "res" search path now
    // leads into the fixtures.
    context().files().setResourceRoot(TIDEPOOL_SOURCE_DIR "/tests/fixtures");
    testing::internal::CaptureStdout();
    SceneManager::sceneForName(gameContext(), SceneManager::kHomeScene);
    testing::internal::GetCapturedStdout();

    const std::string missing = "TextureCache: missing picture ";
    std::vector<std::string> asked;
    for (const std::string& line : logLines()) {
        // Searching from position 0 only makes this a test for the prefix; what follows it is the
        // picture's name.
        if (line.rfind(missing, 0) == 0) {
            asked.push_back(line.substr(missing.size()));
        }
    }
    const std::vector<std::string> expected = {
        "home_best.png",   "home_bg.jpg",      "home_logo.png",   "home_sound_off.png", "home_sound_on.png",
        "home-1ball.png",  "home-1player.png", "home-2ball.png",  "home-2player.png",   "home-3ball.png",
        "home-3player.png", "home-4ball.png",  "home-4player.png",
    };
    // Must stop the test when too few names were logged, because begin() + 13 below would run past
    // the end. Further missing pictures after the first thirteen are allowed.
    ASSERT_GE(asked.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(asked.begin(), asked.begin() + 13), expected);
}

TEST_F(SceneManagerTest, EnterReplacesTheRunningSceneWithoutATransition)
{
    runScene(engine::Scene::create());
    testing::internal::CaptureStdout();
    SceneManager::enter(gameContext(), SceneManager::kHomeScene);
    // A single frame has to be enough; a longer transition would not have the home scene in place
    // yet.
    stepFrames(1);
    testing::internal::GetCapturedStdout();

    EXPECT_TRUE(find<HomeScene>(runningScene()));
}

}  // namespace
