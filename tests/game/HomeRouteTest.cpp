#include "game/common/HomeRoute.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/SdlView.h"
#include "engine/scene/Scene.h"
#include "game/frontend/HomeScene.h"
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
