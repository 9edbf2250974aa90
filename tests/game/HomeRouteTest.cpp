#include "game/common/HomeRoute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Scene.h"
#include "game/frontend/HomeScene.h"
#include "engine/platform/TextureCache.h"
#include "game/common/ImageManager.h"
#include "game/shell/AppShell.h"

namespace {

class HomeRouteTest : public GameFixture {};

TEST_F(HomeRouteTest, WithNoWayInstalledTheGameStaysAndSaysSo)
{
    HomeRoute route;
    runScene(engine::Scene::create());
    engine::Scene* game = runningScene();

    route.goHome();
    stepFrames(2);

    EXPECT_EQ(runningScene(), game);
    EXPECT_TRUE(logged("HomeRoute: no way home installed; the game stays"));
    EXPECT_TRUE(audioCalls().empty());
}

// Getting the home menu ready ahead loads what its first frame draws and goes nowhere; with nothing
// installed it does nothing.
TEST_F(HomeRouteTest, GettingReadyLoadsTheHomePicturesAndStaysInTheGame)
{
    HomeRoute().getReady();
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(800, 1280);
    ASSERT_TRUE(view);
    director()->setOpenGLView(view);
    AppShell app(context());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    step(3.0);
    ASSERT_NE(find<HomeScene>(), nullptr);
    runScene(engine::Scene::create());
    stepFrames(1);
    engine::Scene* game = runningScene();
    app.game().images().unloadTexture("home_bg.jpg");
    forgetAudio();

    app.game().home().getReady();
    stepFrames(1);

    EXPECT_NE(context().textures().getTextureForKey("home_bg.jpg"), nullptr);
    EXPECT_EQ(runningScene(), game);
    EXPECT_TRUE(audioCalls().empty());
}

// The app's launch is what gives every game its way home.
TEST_F(HomeRouteTest, TheAppsLaunchInstallsTheWayToANewHomeMenu)
{
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(800, 1280);
    ASSERT_TRUE(view);
    director()->setOpenGLView(view);
    AppShell app(context());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepFrames(1);
    forgetAudio();

    app.game().home().goHome();
    stepFrames(1);

    EXPECT_NE(find<HomeScene>(), nullptr);
    const std::vector<std::string> calls = audioCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "stopEffects");
    EXPECT_EQ(calls[1], "effect pause.wav");
}

}  // namespace
