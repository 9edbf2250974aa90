/*
 * Launches AppShell on headless views of several shapes and checks the state it leaves in the
 * director, the file search paths and the running scene. Each test hands its own view to the
 * director before launching, since the shell is expected to use the view it finds there. One test
 * also steps and draws a frame to see the bars beside the game.
 */
#include "game/shell/AppShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "game/frontend/LogoScene.h"
#include "support/EngineHarness.h"

namespace {

// A frame size in pixels and the design height expected for it when the design is 800 wide.
struct Screen {
    int frameWidth;
    int frameHeight;
    float designHeight;
};

// GoogleTest finds this by argument lookup, so it must stay in Screen's namespace. Failures then
// show a case as 1000x1000 rather than as raw bytes.
void PrintTo(const Screen& screen, std::ostream* out)
{
    *out << screen.frameWidth << 'x' << screen.frameHeight;
}

class AppShellLaunch : public support::EngineHarness, public ::testing::WithParamInterface<Screen> {
protected:
    void SetUp() override
    {
        // The base class sets up first, and then the resource root moves to the source tree, where
        // the shell's "res" folders are looked up.
        EngineHarness::SetUp();
        context().files().setResourceRoot(TIDEPOOL_SOURCE_DIR);
    }
};

// The host's view stays (no second window); the width is 800 points and the height follows the
// screen's aspect.
TEST_P(AppShellLaunch, KeepsTheHostViewAndSetsUpTheDisplay)
{
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(GetParam().frameWidth, GetParam().frameHeight);
    ASSERT_TRUE(view);
    director()->setOpenGLView(view);
    // Stats on and a half-second interval are the opposite of what is expected later, so the
    // checks prove that the launch itself set both.
    director()->setDisplayStats(true);
    director()->setAnimationInterval(0.5);

    AppShell app(context());
    EXPECT_TRUE(app.applicationDidFinishLaunching());

    EXPECT_EQ(director()->getOpenGLView(), view.get());
    EXPECT_EQ(director()->getWinSize().width, 800.0f);
    EXPECT_NEAR(director()->getWinSize().height, GetParam().designHeight, 0.01f);
    EXPECT_FALSE(director()->isDisplayStats());
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60.0);
    // The comparison covers order as well as content.
    const std::vector<std::string> expected = {"res",      "res/fishes", "res/sound", "res/home",
                                               "res/game", "res/number", "res/win",   "res/pause"};
    EXPECT_EQ(context().files().getSearchPaths(), expected);
    EXPECT_TRUE(find<LogoScene>(runningScene()));
}

// A plain TEST_F on the parameterised fixture: it runs once, outside the list of screens, and must
// not call GetParam, which has no value here.
TEST_F(AppShellLaunch, ASquareWindowShowsTheGameInAColumnOnTheDeepSea)
{
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createHeadless(1000, 1000);
    ASSERT_TRUE(view);
    director()->setOpenGLView(view);
    AppShell app(context());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    stepFrames(1);
    director()->drawScene();
    const engine::SdlView::Frame frame = view->readFrame();
    const engine::Color4B sea(AppShell::kLetterboxColor, 255);
    EXPECT_EQ(frame.at(100, 500), sea);
    EXPECT_EQ(frame.at(900, 500), sea);
    EXPECT_NE(frame.at(500, 500), sea) << "the splash fills the column";
    // The design is 800 x 1422.2, so the scale is 1000 / 1422.2 = 0.703 and the column 562.5 wide.
    // That leaves bars of 218.75 on each side, which hold columns 100 and 900.
    EXPECT_NEAR(view->getViewport().size.width, 562.5f, 0.01f);
}

// Within the limits the height is 800 * frame height / frame width: 600 x 800 gives 1066.7. Wider
// than 3:4 it falls back to 9:16, 1422.2; narrower than 9:21 it stops at 800 * 21 / 9 = 1866.7.
INSTANTIATE_TEST_SUITE_P(Screens, AppShellLaunch,
                         ::testing::Values(Screen{800, 1280, 1280.0f}, Screen{600, 800, 1066.667f},
                                           Screen{450, 800, 1422.222f}, Screen{1080, 2340, 1733.333f},
                                           // Outside 3:4 to 9:21: a phone-shaped column, a 9:21 band.
                                           Screen{1000, 1000, 1422.222f}, Screen{1280, 720, 1422.222f},
                                           Screen{400, 1280, 1866.667f}));

}  // namespace
