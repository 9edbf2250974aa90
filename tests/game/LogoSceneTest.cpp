/*
 * Runs the splash scene up to its switch to the home menu and checks what has been loaded by then.
 * The fixture captures standard output when the splash starts, because the home menu prints a
 * line, and reads the cache and the recorded audio calls to see what was preloaded. Single-frame
 * steps around the preload delay separate the wait from the loading frame. The later tests repeat
 * this with worker threads or idle jobs and expect the same outcome as a load without them.
 */
#include "game/frontend/LogoScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/frontend/HomeScene.h"
#include "game/common/ResourceNames.h"
#include "game/shell/SceneManager.h"

namespace {

class LogoSceneTest : public GameFixture {
protected:
    // Starts a capture that printed() has to end before the next one begins, since GoogleTest
    // allows one stdout capture at a time.
    void showSplash()
    {
        testing::internal::CaptureStdout();
        runScene(SceneManager::sceneForName(gameContext(), SceneManager::kLogoScene));
    }
    // Ends the capture of the home menu's printed line.
    static std::string printed() { return testing::internal::GetCapturedStdout(); }

    bool cached(const char* name) { return context().textures().getTextureForKey(name) != nullptr; }

    // Keeps the recorded calls that start with the 8 characters "preload " and cuts those off, so
    // "preload win.wav" becomes "win.wav"; the order of the calls stays.
    std::vector<std::string> preloads()
    {
        std::vector<std::string> found;
        for (const std::string& call : audioCalls()) {
            if (call.starts_with("preload ")) {
                found.push_back(call.substr(8));
            }
        }
        return found;
    }
};

class LogoSceneWindow : public LogoSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(LogoSceneWindow, ShowsTheLogoCentredAtItsOwnSize)
{
    setDesignSize(800.0f, GetParam());
    showSplash();
    printed();
    auto* splash = find<LogoScene>();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(runningScene()->getChildrenCount(), 1u);
    ASSERT_EQ(splash->getChildrenCount(), 1u);
    auto* logo = dynamic_cast<engine::Sprite*>(splash->getChildren().front().get());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getImageName(), "logobg.jpg");
    EXPECT_FLOAT_EQ(logo->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(logo->getScaleY(), 1.0f);
    EXPECT_EQ(logo->getPosition(), engine::Vec2(400.0f, GetParam() / 2.0f));
}

// The heights are about 1422, 1280 and 1067 for a width of 800, so the logo's centre is expected
// at about 711, 640 and 533.
INSTANTIATE_TEST_SUITE_P(LogoScene, LogoSceneWindow, ::testing::Values(800.0f * 16 / 9, 1280.0f, 800.0f * 4 / 3));

TEST_F(LogoSceneTest, HalfASecondLaterPreloadsEverythingAndGoesHome)
{
    showSplash();
    // Stops one frame short of the delay, where nothing may be preloaded or printed yet.
    step(LogoScene::kPreloadDelay - kFrame);
    EXPECT_NE(find<LogoScene>(), nullptr);
    EXPECT_TRUE(preloads().empty());
    EXPECT_FALSE(cached("barracuda1.png"));
    EXPECT_EQ(printed(), "");

    testing::internal::CaptureStdout();
    stepFrames(1);
    EXPECT_EQ(printed(), "0,0\n");
    EXPECT_NE(find<HomeScene>(), nullptr);
    EXPECT_EQ(find<LogoScene>(), nullptr);

    EXPECT_EQ(preloads(), (std::vector<std::string>{"error.wav", "win.wav", "pause.wav", "homebtn.wav", "correct.wav",
                                                    "start321.wav", "addtime.wav", "game.mp3", "home.wav"}));
    for (int entry = 1; entry < static_cast<int>(ResourceNamesCount); ++entry) {
        // These nine entries are sounds, which go to the audio preload and must not appear in the
        // texture cache.
        const bool sound = entry >= 36 && entry <= 44;
        EXPECT_EQ(cached(ResourceNames[entry]), !sound) << ResourceNames[entry];
    }
    EXPECT_FALSE(cached("logobg.jpg"));
    EXPECT_TRUE(logged("Logo Scene cleanup"));
}

// With decode threads, or in the idle time between frames (the browser), the pictures wait, decoded,
// outside the cache until the loading frame; the cache, the audio calls and the log end up the same
// as when that frame decodes them itself.
TEST_F(LogoSceneTest, TheLoadingFrameTakesWhatTheWaitDecodedAndEndsAsASerialLoad)
{
    struct Run {
        std::size_t waiting;
        std::size_t idleJobsLeft;
        std::vector<std::string> log;
        std::vector<std::string> preloaded;
    };
    // A few files a frame: the wait's frames decode them all.
    constexpr int kIdleJobsPerFrame = 8;
    engine::DecodeWorkers* workers = &context().decodeWorkers();
    // Plays one splash from a clean start: textures and recorded audio calls are cleared and the
    // log position is noted, so that a run's results hold nothing of the run before.
    auto splashToHome = [this, workers](unsigned threads, bool idleJobs) {
        workers->setThreadCount(threads);
        workers->setIdleJobs(idleJobs);
        director()->reset();
        setDesignSize(800.0f, 1280.0f);
        context().textures().removeAllTextures();
        context().audio().clearRecordedCalls();
        const std::size_t logStart = logLines().size();
        showSplash();
        // Steps one frame fewer than the delay holds: a delay of 30 frames gives 29 steps.
        // Rounding keeps a quotient just under a whole number from losing a frame.
        for (int frame = 1; frame < static_cast<int>(std::lround(LogoScene::kPreloadDelay / kFrame)); ++frame) {
            stepFrames(1);
            // Ends early when runIdleJob() finds nothing to do, so a frame runs at most 8 jobs.
            for (int job = 0; job < kIdleJobsPerFrame && workers->runIdleJob(); ++job) {
            }
        }
        // The count is taken before the loop below runs the remaining jobs, so it shows what the
        // wait itself achieved.
        Run run{context().textures().prefetchCount(), 0, {}, {}};
        while (workers->runIdleJob()) {
            ++run.idleJobsLeft;
        }
        stepFrames(1);
        printed();
        EXPECT_NE(find<HomeScene>(), nullptr);
        // The loading frame must have used up every waiting picture, with none left over.
        EXPECT_EQ(context().textures().prefetchCount(), 0u);
        run.log.assign(logLines().begin() + static_cast<std::ptrdiff_t>(logStart), logLines().end());
        run.preloaded = preloads();
        return run;
    };
    const Run serial = splashToHome(0, false);
    const Run threaded = splashToHome(2, false);
    const Run idle = splashToHome(0, true);

    EXPECT_EQ(serial.waiting, 0u);
    // The 147 pictures of the loading frame and the 13 of the home menu it switches to.
    EXPECT_EQ(threaded.waiting, 160u);
    EXPECT_EQ(idle.waiting, 160u);
    EXPECT_EQ(idle.idleJobsLeft, 0u);
    for (const Run* ahead : {&threaded, &idle}) {
        EXPECT_EQ(ahead->log, serial.log);
        EXPECT_EQ(ahead->preloaded, serial.preloaded);
    }
    // Each run empties the cache first, so this looks at the result of the last one, the idle run.
    for (int entry = 1; entry < static_cast<int>(ResourceNamesCount); ++entry) {
        const bool sound = entry >= 36 && entry <= 44;
        EXPECT_EQ(cached(ResourceNames[entry]), !sound) << ResourceNames[entry];
    }
}

// Decoding on the workers would slow the first frame (the logo's upload): it starts in the next one.
TEST_F(LogoSceneTest, DecodingAheadStartsOnlyOnceTheFirstFrameIsDrawn)
{
    context().decodeWorkers().setThreadCount(2);
    showSplash();
    stepFrames(1);
    EXPECT_EQ(context().textures().prefetchCount(), 0u);
    stepFrames(1);
    EXPECT_EQ(context().textures().prefetchCount(), 160u);
    // Ends the capture that showSplash() began, leaving stdout free for the next test.
    printed();
}

}  // namespace
