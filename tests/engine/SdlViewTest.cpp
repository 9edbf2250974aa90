/*
 * Checks SdlView from both ends: the pixels it puts out and the SDL events it takes in. The
 * headless tests present hand-built draw lists and compare single pixels, read back through
 * readFrame or from a saved PNG. The windowed tests share a fixture that queues made-up SDL
 * events; a test pushes them, calls pollEvents, and then looks at the touches the sink recorded or
 * drains the lifecycle events. Frame, window and finger positions count y down from the top while
 * design points count y up from the bottom, so expected values are often flipped.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlTexture.h"
#include "engine/platform/SdlView.h"

using engine::Color4B;
using engine::DrawCommand;
using engine::DrawList;
using engine::RefPtr;
using engine::SdlView;
using engine::Size;
using engine::Vec2;

namespace {

struct SeenTouch {
    SdlView::TouchPhase phase;
    int id;
    Vec2 point;
};

// The quad covers 800 x 640 design points from the origin, which is the lower half of an 800 x
// 1280 design, and the blue clear colour shows above it. Pixel rows count from the top, so in a
// 400 x 640 frame row 600 is red and row 40 is blue.
DrawList halfRedFrame()
{
    DrawList frame;
    frame.clearColor = {0, 0, 255, 255};
    DrawCommand bottom;
    bottom.kind = DrawCommand::Kind::ColorQuad;
    bottom.size = {800, 640};
    bottom.color = {255, 0, 0, 255};
    frame.commands.push_back(bottom);
    return frame;
}

// The process id in the name keeps test processes that run at the same time from writing over each
// other's files.
std::string tempPath(const std::string& name)
{
    return (std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + name)).string();
}

// The bytes of a PNG of the given size, as SDL_image writes one.
std::vector<unsigned char> pngOfSize(int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    const std::string path = tempPath("icon.png");
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    std::vector<unsigned char> bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        // The loop variable must stay an int: as a char, a 0xFF byte in the picture could be taken
        // for EOF and end the read early.
        for (int byte = std::fgetc(file); byte != EOF; byte = std::fgetc(file)) {
            bytes.push_back(static_cast<unsigned char>(byte));
        }
        std::fclose(file);
    }
    std::filesystem::remove(path);
    return bytes;
}

// FixedWidth keeps the 800 and works the height out again from the frame: 900 x 1600 gives 800 *
// 16 / 9 = 1422.2, so the 1280 passed in does not survive.
TEST(SdlViewHeadless, DesignHeightFollowsTheFrameAspect)
{
    RefPtr<SdlView> view = SdlView::createHeadless(900, 1600);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isHeadless());
    EXPECT_EQ(view->getFrameSize(), Size(900, 1600));
    view->setDesignResolutionSize(800, 1280, engine::GLView::ResolutionPolicy::FixedWidth);
    EXPECT_FLOAT_EQ(view->getDesignResolutionSize().height, 800.0f * 16.0f / 9.0f);
    EXPECT_EQ(view->getVisibleSize(), view->getDesignResolutionSize());
}

TEST(SdlViewHeadless, ScreenshotIsTheLastFrameAsAPng)
{
    RefPtr<SdlView> view = SdlView::createHeadless(400, 640);
    ASSERT_TRUE(view);
    view->present(halfRedFrame());
    const std::string path = tempPath("screenshot.png");
    ASSERT_TRUE(view->screenshot(path));

    SDL_Surface* image = IMG_Load(path.c_str());
    ASSERT_NE(image, nullptr);
    // The loader may choose another pixel layout for the file, so the image is converted to one
    // with R, G, B, A bytes in that order, which the lambda below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(image);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 400);
    EXPECT_EQ(rgba->h, 640);
    // Rows are stepped by pitch, which is in bytes and may include padding, not by width * 4. The
    // lambda reads the surface's own memory, so it must not be called after the surface is freed.
    auto pixel = [rgba](int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_EQ(pixel(200, 600), Color4B(255, 0, 0, 255));
    EXPECT_EQ(pixel(200, 40), Color4B(0, 0, 255, 255));
    SDL_FreeSurface(rgba);
    std::filesystem::remove(path);
}

// Skipping a frame that repeats the last one never leaves a change unshown: another colour, the
// earlier list again, and the same list on a target a resize has remade.
TEST(SdlViewHeadless, SkippingRepeatedFramesStillShowsEveryChange)
{
    RefPtr<SdlView> view = SdlView::createHeadless(400, 640);
    ASSERT_TRUE(view);
    view->setSkipsRepeatedFrames(true);
    const DrawList red = halfRedFrame();
    DrawList green = red;
    green.commands[0].color = {0, 255, 0, 255};
    // Differs from the green list in its clear colour alone, so a comparison that looked at the
    // commands and not at the background would miss the change.
    DrawList greenOnBlack = green;
    greenOnBlack.clearColor = {0, 0, 0, 255};

    view->present(red);
    // The same list twice in a row is the case that may be skipped; the red picture must still be
    // there to read afterwards.
    view->present(red);
    EXPECT_EQ(view->readFrame().at(200, 600), Color4B(255, 0, 0, 255));
    view->present(green);
    EXPECT_EQ(view->readFrame().at(200, 600), Color4B(0, 255, 0, 255));
    view->present(greenOnBlack);
    EXPECT_EQ(view->readFrame().at(200, 40), Color4B(0, 0, 0, 255));
    // Red has been shown before, but the last frame was green on black, so this one has to be
    // drawn.
    view->present(red);
    EXPECT_EQ(view->readFrame().at(200, 600), Color4B(255, 0, 0, 255));

    // The list presented next equals the last one, but the target is new, so the size change must
    // count as a reason to draw. The sample points double with the frame: (200, 600) becomes (400,
    // 1200).
    view->resizeFrame(800, 1280);
    view->present(red);
    const SdlView::Frame frame = view->readFrame();
    ASSERT_EQ(frame.width, 800);
    EXPECT_EQ(frame.at(400, 1200), Color4B(255, 0, 0, 255));
    EXPECT_EQ(frame.at(400, 80), Color4B(0, 0, 255, 255));
}

// Uploading a list's pictures ahead leaves the frame as it was; presenting the list shows them.
TEST(SdlViewHeadless, UploadingAPicturesAheadDrawsNothing)
{
    // Pictures make their copies through the engine's decode workers.
    engine::EngineContext context{Size(800, 1280)};
    RefPtr<SdlView> view = SdlView::createHeadless(400, 640);
    ASSERT_TRUE(view);
    view->present(halfRedFrame());
    std::vector<Color4B> pixels(16, Color4B(0, 255, 0, 255));
    // The one white pixel lies in column 0 of the 4 x 4 picture. The point sampled below is 200 /
    // 400 of the way across, between columns 1 and 2, so it reads pure green.
    pixels[0] = Color4B(255, 255, 255, 255);
    const RefPtr<engine::SdlTexture> green = engine::SdlTexture::createFromPixels(context.decodeSources(), "green", 4, 4, pixels);
    ASSERT_TRUE(green);
    DrawList frame = halfRedFrame();
    frame.commands[0].kind = DrawCommand::Kind::TexturedQuad;
    // The command is given the bare pointer, and the RefPtr above keeps the picture alive through
    // both the upload and the present.
    frame.commands[0].texture = green.get();
    frame.commands[0].textureRect = engine::Rect(0, 0, 4, 4);
    // White replaces the red that halfRedFrame set, so the picture is expected to come out in its
    // own colours.
    frame.commands[0].color = {255, 255, 255, 255};

    view->uploadPicturesOf(frame);
    // Still the red of the frame presented before: the upload must not touch the target.
    EXPECT_EQ(view->readFrame().at(200, 600), Color4B(255, 0, 0, 255));
    view->present(frame);
    EXPECT_EQ(view->readFrame().at(200, 600), Color4B(0, 255, 0, 255));
}

TEST(SdlViewHeadless, AnUnwritableScreenshotPathLogsAndFails)
{
    RefPtr<SdlView> view = SdlView::createHeadless(40, 64);
    ASSERT_TRUE(view);
    view->present(halfRedFrame());
    platformtest::LogCapture log;
    EXPECT_FALSE(view->screenshot("/nonexistent-folder/shot.png"));
    EXPECT_TRUE(log.contains("/nonexistent-folder/shot.png"));
}

// A disk that fills while the picture is written (a file size limit of 1 KB, in a child): the old
// screenshot wrote a cut-off PNG and said it had succeeded. Now it fails, and leaves nothing there.
TEST(SdlViewHeadless, AScreenshotOntoAFullDiskFailsAndLeavesNoFile)
{
    // Named before the fork, so parent and child agree on the path; a name made in the child would
    // carry a different process id.
    const std::string path = tempPath("full-disk.png");
    const pid_t child = ::fork();
    if (child == 0) {
        // By default SIGXFSZ kills a process that writes past its file size limit. Ignored, it
        // lets the write fail with an error instead, which is what the screenshot code has to
        // notice.
        std::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit, in bytes. They are set in the child, so the parent's own files are
        // not limited.
        const rlimit oneKilobyte{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &oneKilobyte);
        RefPtr<SdlView> view = SdlView::createHeadless(400, 640);
        DrawList frame = halfRedFrame();
        // Noise, so the PNG is surely larger than the limit.
        for (int i = 0; i < 400; ++i) {
            // A copy of the first command, not a reference, because the push_back below may move
            // the vector's storage.
            DrawCommand speck = frame.commands.front();
            speck.size = {3, 3};
            // The multipliers and remainders scatter the specks over the 800 x 1280 design: speck
            // 25 lands at 925 % 800 = 125 and 1325 % 1280 = 45.
            speck.transform = engine::AffineTransform::identity().translated(static_cast<float>(i * 37 % 800),
                                                                            static_cast<float>(i * 53 % 1280));
            // The casts wrap at 256, so colours keep changing along the run: speck 40 gets 280 -
            // 256 = 24 for red and 520 - 512 = 8 for green.
            speck.color = {static_cast<unsigned char>(i * 7), static_cast<unsigned char>(i * 13), 9, 255};
            frame.commands.push_back(speck);
        }
        // The exit code turns the result round: 1 if the screenshot claims success, 0 if it
        // reports failure. _exit ends the child without running the exit handlers or flushing the
        // stdio buffers it copied from the parent.
        view->present(frame);
        ::_exit(view->screenshot(path) ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // WIFEXITED comes first so that a child killed by a signal does not pass for one that reported
    // a failed screenshot.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the screenshot said it was written";
    EXPECT_FALSE(std::filesystem::exists(path));
    // The partial file's name ends in the id of the process that wrote it, here the child's, not
    // the parent's.
    EXPECT_FALSE(std::filesystem::exists(path + ".part-" + std::to_string(child)));
}

// A real window on SDL's "dummy" video driver: SDL's own event handling, nothing on screen.
class SdlViewWindowed : public ::testing::Test {
protected:
    // The driver must be chosen before the window is created, since SDL reads the variable when
    // its video starts. If the view is null the ASSERT ends SetUp and the test body is skipped.
    void SetUp() override
    {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        view = SdlView::createWindowed("TidePoolPair test", 450, 800);
        ASSERT_TRUE(view);
        view->setTouchSink([this](SdlView::TouchPhase phase, int id, const Vec2& point) {
            touches.push_back({phase, id, point});
        });
    }
    void TearDown() override
    {
        // TearDown also runs after a SetUp that failed, when there may be no view to end.
        if (view) {
            view->end();
        }
    }

    void push(SDL_Event event)
    {
        // SDL copies the event into its queue, so pointing at the local parameter is fine.
        SDL_PushEvent(&event);
    }
    // Positions are in window points with y down. `which` names the mouse; SDL_TOUCH_MOUSEID marks
    // an event that SDL made from a finger.
    void pushMouseButton(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event event{};
        event.type = type;
        event.button.which = which;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        push(event);
    }
    // The event carries no button state, so whether it counts as a drag depends on the button
    // events pushed before it.
    void pushMouseMotion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.x = x;
        event.motion.y = y;
        push(event);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, not in points: x 0.25 in
    // the 450-point window is 112.5, or 200 design points.
    void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y)
    {
        SDL_Event event{};
        event.type = type;
        event.tfinger.fingerId = finger;
        event.tfinger.x = x;
        event.tfinger.y = y;
        push(event);
    }
    void pushWindowEvent(Uint8 what)
    {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        push(event);
    }

    RefPtr<SdlView> view;
    // In order of arrival, and never cleared between polls within a test.
    std::vector<SeenTouch> touches;
};

TEST_F(SdlViewWindowed, TheMouseIsTouchZeroInDesignPoints)
{
    // 450 x 800 window, 800 x 1422.2 design: 16/9 design points per window point.
    pushMouseMotion(10, 10);  // not pressed: no touch
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 225, 400);
    pushMouseMotion(0, 800);
    pushMouseButton(SDL_MOUSEBUTTONUP, 450, 0);
    view->pollEvents();
    ASSERT_EQ(touches.size(), 3u);
    // The y axis flips: window point (0, 800) at the bottom left has design y 0, and (450, 0) at
    // the top right becomes (800, height).
    const float height = view->getDesignResolutionSize().height;
    EXPECT_EQ(touches[0].phase, SdlView::TouchPhase::Began);
    EXPECT_EQ(touches[0].id, 0);
    EXPECT_NEAR(touches[0].point.x, 400.0f, 0.01f);
    EXPECT_NEAR(touches[0].point.y, height / 2.0f, 0.01f);
    EXPECT_EQ(touches[1].phase, SdlView::TouchPhase::Moved);
    EXPECT_NEAR(touches[1].point.y, 0.0f, 0.01f);
    EXPECT_EQ(touches[2].phase, SdlView::TouchPhase::Ended);
    EXPECT_NEAR(touches[2].point.x, 800.0f, 0.01f);
    EXPECT_NEAR(touches[2].point.y, height, 0.01f);
}

// One finger would otherwise arrive twice, as its own touch and again as the mouse's touch 0.
TEST_F(SdlViewWindowed, MouseThatSdlMadeFromAFingerIsIgnored)
{
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_TOUCH_MOUSEID);
    pushMouseButton(SDL_MOUSEBUTTONUP, 100, 100, SDL_TOUCH_MOUSEID);
    view->pollEvents();
    EXPECT_TRUE(touches.empty());
}

TEST_F(SdlViewWindowed, FingersGetSmallIdsFromOneThatAreReused)
{
    pushFinger(SDL_FINGERDOWN, 9001, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 42, 0.75f, 0.0f);
    pushFinger(SDL_FINGERUP, 9001, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 1.0f);
    pushFinger(SDL_FINGERMOTION, 42, 1.0f, 0.0f);
    view->pollEvents();
    ASSERT_EQ(touches.size(), 5u);
    // Finger 9001 takes id 1 and 42 takes 2. Lifting 9001 frees 1, which finger 7 then gets, while
    // 42 keeps 2 for its move. Id 0 stays with the mouse.
    const int ids[] = {1, 2, 1, 1, 2};
    for (std::size_t i = 0; i < touches.size(); ++i) {
        EXPECT_EQ(touches[i].id, ids[i]) << i;
    }
    EXPECT_NEAR(touches[0].point.x, 200.0f, 0.01f);
    EXPECT_NEAR(touches[1].point.y, view->getDesignResolutionSize().height, 0.01f);
    EXPECT_NEAR(touches[3].point.y, 0.0f, 0.01f);
    EXPECT_EQ(touches[4].phase, SdlView::TouchPhase::Moved);
}

TEST_F(SdlViewWindowed, MinimiseRestoreAndCloseBecomeLifecycleEvents)
{
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    pushWindowEvent(SDL_WINDOWEVENT_HIDDEN);  // already in the background
    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    view->pollEvents();
    std::vector<SdlView::LifecycleEvent> events;
    // Each call takes one event off the queue, and an empty optional ends the loop. Four window
    // events leave three entries, as hiding a minimised window adds nothing.
    while (auto event = view->nextLifecycleEvent()) {
        events.push_back(*event);
    }
    EXPECT_EQ(events, (std::vector<SdlView::LifecycleEvent>{SdlView::LifecycleEvent::Background,
                                                           SdlView::LifecycleEvent::Foreground,
                                                           SdlView::LifecycleEvent::Quit}));
    EXPECT_TRUE(view->windowShouldClose());
}

TEST_F(SdlViewWindowed, EscapeQuitsAndOtherKeysDoNot)
{
    for (SDL_Keycode key : {SDLK_SPACE, SDLK_ESCAPE}) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        push(event);
    }
    view->pollEvents();
    // Space was pushed first, so finding Quit at the front shows that Space queued nothing.
    EXPECT_EQ(view->nextLifecycleEvent(), SdlView::LifecycleEvent::Quit);
    EXPECT_EQ(view->nextLifecycleEvent(), std::nullopt);
}

// The idle loop's wait: an event already waiting ends it at once, and stays for pollEvents.
TEST_F(SdlViewWindowed, AWaitingEventEndsTheWaitAndStaysForPolling)
{
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    // One hour in milliseconds: if the queued event did not end the wait, the test would visibly
    // hang rather than pass after a short delay.
    view->waitForEvents(60 * 60 * 1000);
    view->pollEvents();
    EXPECT_EQ(view->nextLifecycleEvent(), SdlView::LifecycleEvent::Background);
}

TEST_F(SdlViewWindowed, TouchesThatStartOnALetterboxBarAreNotTheGames)
{
    view->resizeFrame(900, 800);  // the 450-pixel column stands from 225 to 675
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 400);
    pushMouseMotion(450, 400);
    pushMouseButton(SDL_MOUSEBUTTONUP, 450, 400);
    // 0.9 of 900 is 810, on the right bar. The later move to 450 is on the column, but where a
    // touch starts decides for its whole length.
    pushFinger(SDL_FINGERDOWN, 5, 0.9f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 5, 0.5f, 0.5f);
    pushFinger(SDL_FINGERUP, 5, 0.5f, 0.5f);
    view->pollEvents();
    EXPECT_TRUE(touches.empty());

    // On the column they are: a finger that starts there keeps its id when it slides onto a bar.
    pushFinger(SDL_FINGERDOWN, 6, 0.5f, 0.5f);
    pushFinger(SDL_FINGERMOTION, 6, 0.95f, 0.5f);
    pushFinger(SDL_FINGERUP, 6, 0.95f, 0.5f);
    view->pollEvents();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(touches[0].phase, SdlView::TouchPhase::Began);
    EXPECT_NEAR(touches[0].point.x, 400.0f, 0.01f);
    EXPECT_EQ(touches[2].phase, SdlView::TouchPhase::Ended);
    EXPECT_EQ(touches[2].id, touches[0].id);
    // 0.95 of 900 is 855, and (855 - 225) * 16 / 9 = 1120, so a touch that leaves the column is
    // reported past the design's edge and not clamped to 800.
    EXPECT_GT(touches[2].point.x, 800.0f);
}

TEST_F(SdlViewWindowed, LetterboxBarsTakeTheColourTheyAreGiven)
{
    view->resizeFrame(900, 800);
    view->setLetterboxColor({11, 61, 92});
    view->present(halfRedFrame());
    const SdlView::Frame frame = view->readFrame();
    // Columns 100 and 800 lie on the left and right bars, outside 225 to 675. The colour has no
    // alpha of its own and is expected to come out opaque.
    EXPECT_EQ(frame.at(100, 400), Color4B(11, 61, 92, 255));
    EXPECT_EQ(frame.at(800, 400), Color4B(11, 61, 92, 255));
    EXPECT_EQ(frame.at(450, 700), Color4B(255, 0, 0, 255));
}

TEST_F(SdlViewWindowed, AResizedWindowKeepsItsDesignAndLetterboxes)
{
    const Size design = view->getDesignResolutionSize();
    view->resizeFrame(900, 800);
    // Lets the view handle whatever events the resize left in SDL's queue before the design is
    // compared, as they must not change it either.
    view->pollEvents();
    EXPECT_EQ(view->getDesignResolutionSize(), design);
    EXPECT_EQ(view->getFrameSize(), Size(900, 800));
    // The height limits the scale: 800 / 1422.2 = 0.5625, so the design is 800 * 0.5625 = 450
    // wide, and half of the 450 left over puts its edge at 225.
    const engine::Rect viewport = view->getViewport();
    EXPECT_NEAR(viewport.size.height, 800.0f, 0.01f);
    EXPECT_NEAR(viewport.size.width, 450.0f, 0.01f);
    EXPECT_NEAR(viewport.origin.x, 225.0f, 0.01f);

    // A click in the middle of the window is the middle of the design; one on a bar lies outside it.
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 450, 400);
    pushMouseButton(SDL_MOUSEBUTTONUP, 100, 400);
    view->pollEvents();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_NEAR(touches[0].point.x, 400.0f, 0.01f);
    EXPECT_NEAR(touches[0].point.y, design.height / 2.0f, 0.01f);
    // (100 - 225) * 16 / 9 is about -222, left of the design.
    EXPECT_LT(touches[1].point.x, 0.0f);

    view->present(halfRedFrame());
    const SdlView::Frame frame = view->readFrame();
    ASSERT_EQ(frame.width, 900);
    // No letterbox colour was set in this test, so the bars are black; they do not take the
    // frame's blue clear colour.
    EXPECT_EQ(frame.at(100, 400), Color4B(0, 0, 0, 255));
    EXPECT_EQ(frame.at(450, 100), Color4B(0, 0, 255, 255));
}

}  // namespace

// Every size goes to the window; one that is no PNG, is cut short or is larger than any icon is
// left out with a log line, and the rest still make the icon.
TEST_F(SdlViewWindowed, IconSizesThatAreNoIconAreLeftOutWithALogLine)
{
    const std::vector<unsigned char> good = pngOfSize(16, 16);
    // Makes sure that cutting at 40 bytes below really shortens the file and stays within the
    // vector.
    ASSERT_GT(good.size(), 40u);
    // A valid PNG that is too wide; the single row keeps it small.
    const std::vector<unsigned char> huge = pngOfSize(2048, 1);
    // A PNG's signature and header chunk take 33 bytes, so this one still looks like a PNG and
    // states its size, and fails once its picture data is decoded.
    const std::vector<unsigned char> cutShort(good.begin(), good.begin() + 40);
    const std::vector<unsigned char> notPng = {'G', 'I', 'F', '8', '9', 'a'};
    platformtest::LogCapture log;
    view->setIcon({good, huge, cutShort, notPng});
    // One line for each of the three bad entries and none for the good one.
    EXPECT_EQ(log.lines.size(), 3u);
    EXPECT_TRUE(log.contains("WindowIcon: an icon of 6 bytes is not a PNG"));
    EXPECT_TRUE(log.contains("does not decode to an icon (too large)"));
    EXPECT_TRUE(log.contains("WindowIcon: an icon of 40 bytes does not decode"));

    // A good icon alone and an empty list are both ordinary input and must log nothing.
    platformtest::LogCapture quiet;
    view->setIcon({good});
    view->setIcon({});
    EXPECT_TRUE(quiet.lines.empty());
}

