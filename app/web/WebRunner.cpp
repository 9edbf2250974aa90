#include "app/web/WebRunner.h"

#include <emscripten.h>
#include <emscripten/console.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "app/TreeDump.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "game/common/ResourceNames.h"
#include "game/frontend/LogoScene.h"

namespace {

constexpr const char* kCanvas = "#canvas";
// The pictures, sounds and content files are packed into the page's file system under /res.
constexpr const char* kResourceRoot = "/";
// A phone's shape, for a canvas that has no size of its own.
constexpr int kFallbackWidth = 450;
constexpr int kFallbackHeight = 800;
// The splash's background in the game's table of pictures.
constexpr int kLogoEntry = 0;
// A design height this near the frame's shape is the same shape (rounding of CSS pixels).
constexpr float kSameShapePoints = 2.0f;

// The page takes its loading card away once the game's first frame is on its way.
EM_JS(void, tellPageLaunched, (), {
    if (Module.onLaunched) {
        Module.onLaunched();
    }
});

// The canvas could not become a view: the page shows its failure card.
EM_JS(void, tellPageStartFailed, (), {
    if (Module.onStartFailed) {
        Module.onStartFailed();
    }
});

// The page sized the canvas for WebGL; drawn in software it takes one pixel per CSS pixel.
EM_JS(void, tellPageDrawingInSoftware, (), {
    if (Module.onSoftwareDrawing) {
        Module.onSoftwareDrawing();
    }
});

// The page keeps a history entry while a game runs, so that the back button pauses it.
EM_JS(void, tellPageInGame, (int inGame), {
    if (Module.onGameScreen) {
        Module.onGameScreen(inGame !== 0);
    }
});

// The boards' pictures and sounds (and the home's music) come after the start, while the home menu
// runs; the page says whether they are still on their way.
EM_JS(int, pageAwaitsLateFiles, (), {
    return Module.awaitsLateFiles && Module.awaitsLateFiles() ? 1 : 0;
});

// The home menu is on screen: the page fetches the boards' files now.
EM_JS(void, tellPageHomeShown, (), {
    if (Module.onHomeMenu) {
        Module.onHomeMenu();
    }
});

// A mode was chosen before the boards' files are in: the page shows how far they are.
EM_JS(void, tellPageWaitingForFiles, (int waiting), {
    if (Module.onWaitingForFiles) {
        Module.onWaitingForFiles(waiting !== 0);
    }
});

// Straight to the console a line at a time: the C library's standard error goes through a
// character at a time, which costs the splash tens of milliseconds on a phone.
void logToConsole(engine::Log::Level level, const std::string& line)
{
    if (level == engine::Log::Level::Info) {
        _emscripten_out(line.c_str());
    } else {
        _emscripten_err(line.c_str());
    }
}

// The 2-D renderer never uses depth or stencil and draws every pixel opaque, while a browser clears
// every buffer of a WebGL canvas and blends it with the page each frame: on a phone's screen that
// costs frames, so the canvas gets colour only.
engine::GLView::ContextAttributes opaqueColourOnly(engine::GLView::ContextAttributes attributes)
{
    attributes.alphaBits = 0;
    attributes.depthBits = 0;
    attributes.stencilBits = 0;
    return attributes;
}

std::string storeFilePath()
{
    return (std::filesystem::path(WebRunner::kDataFolder) / engine::KeyValueStore::kFileName).string();
}

}  // namespace

WebRunner::WebRunner(WebOptions options) : options_(options), store_(context_.store(), storeFilePath(), kStorageKey) {}

WebRunner::~WebRunner() = default;

bool WebRunner::start()
{
    engine::Log::setLevelSink(logToConsole);
    if (options_.seed) {
        context_.random().seed(*options_.seed);
    }
    context_.files().setResourceRoot(kResourceRoot);
    lateFilesPending_ = pageAwaitsLateFiles() != 0;
    app_.game().lateFiles().expect(lateFilesPending_);

    // The page has no threads to decode the splash's preload on: its frames' idle time does it.
    context_.decodeWorkers().setIdleJobs(!options_.virtualTime);
    // ...and the browser's own decoders the pictures, on threads of their own.
    if (!options_.virtualTime && BrowserPictures::available()) {
        context_.textures().decodeAheadWith(&pictures_);
    }
    if (options_.virtualTime) {
        while (runStartStep()) {
        }
        if (startStep_ == StartStep::Failed) {
            return false;
        }
        advanceFrames(0);
    } else {
        // The rest of the start runs a step an animation frame, each a short task on a slow phone.
        emscripten_set_main_loop_arg(&WebRunner::browserFrame, this, 0, 0);
    }
    return true;
}

// The launch's first step: the game's context attributes, then the canvas as its view. False (with
// a log line) when the canvas cannot become one.
bool WebRunner::createView()
{
    if (!app_.showView(context_.director(), [this](const engine::GLView::ContextAttributes& attributes) {
            return createCanvasView(opaqueColourOnly(attributes));
        })) {
        engine::Log::write("WebRunner: the canvas cannot show the game");
        return false;
    }
    return true;
}

// The page sized the canvas to the screen in portrait; its shape gives the design height.
engine::RefPtr<engine::GLView> WebRunner::createCanvasView(const engine::GLView::ContextAttributes& attributes)
{
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width < 1.0 ||
        height < 1.0) {
        engine::Log::write("WebRunner: the page left the canvas unsized; using %d x %d", kFallbackWidth, kFallbackHeight);
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    view_ = engine::SdlView::createWindowed(AppShell::kWindowTitle, static_cast<int>(width), static_cast<int>(height),
                                            attributes);
    if (!view_) {
        return nullptr;
    }
    if (view_->drawsInSoftware()) {
        tellPageDrawingInSoftware();
    }
    // A still screen (the logo while the splash decodes, a settled menu) then costs the page
    // nothing: each canvas frame drawn is composited again, which on a phone takes the GPU's time
    // and, where the page composites in software, the main thread's.
    view_->setSkipsRepeatedFrames(true);
    cancels_ = std::make_unique<CancelledTouches>(view_, *context_.director().getTouchDispatcher());
    view_->setTouchSink([this](engine::SdlView::TouchPhase phase, int id, const engine::Vec2& point) {
        cancels_->forward(phase, id, point);
    });
    return view_;
}

// After main (the page's script, the wasm's instance, the engine's services): the canvas's view,
// the store, the sound, the logo's picture decoded, the game's launch, its first frame uploaded, then drawn, and
// the loading card taken away.
// False once the game runs, or when it cannot (the page then shows its failure card).
bool WebRunner::runStartStep()
{
    switch (startStep_) {
    case StartStep::View:
        if (!createView()) {
            startStep_ = StartStep::Failed;
            tellPageStartFailed();
            return false;
        }
        startStep_ = StartStep::Store;
        return true;
    case StartStep::Store:
        openStore();
        startStep_ = StartStep::Sound;
        return true;
    case StartStep::Sound:
        context_.audio().useMixerBackend();
        startStep_ = StartStep::Logo;
        return true;
    case StartStep::Logo:
        decodeLogo();
        startStep_ = StartStep::Launch;
        return true;
    case StartStep::Launch:
        launch();
        startStep_ = StartStep::Upload;
        return true;
    case StartStep::Upload:
        uploadFirstFrame();
        startStep_ = StartStep::FirstDraw;
        return true;
    case StartStep::FirstDraw:
        // The logo's first picture, still under the loading card...
        endFrame();
        startStep_ = StartStep::Reveal;
        return true;
    case StartStep::Reveal:
        // ...which the next frame takes away.
        endFrame();
        tellPageLaunched();
        startStep_ = StartStep::Running;
        return true;
    case StartStep::Running:
    case StartStep::Failed:
        break;
    }
    return false;
}

// The splash's background, decoded ahead (and kept) so that the first frame only uploads it. The game's launch sets
// the search paths the name is found through; they are set for the decode alone, then left to it.
void WebRunner::decodeLogo()
{
    engine::FileSystem* files = &context_.files();
    for (const char* folder : AppShell::kSearchPaths) {
        files->addSearchPath(folder);
    }
    context_.textures().prefetchImageForNextFrame(ResourceNames[kLogoEntry]);
    files->reset();
    files->setResourceRoot(kResourceRoot);
    context_.decodeWorkers().runIdleJob();
}

void WebRunner::uploadFirstFrame()
{
    engine::DrawList frame;
    context_.director().buildDrawList(frame);
    view_->uploadPicturesOf(frame);
}

void WebRunner::openStore()
{
    std::error_code error;
    std::filesystem::create_directories(kDataFolder, error);
    store_.restore();
    context_.store().open(kDataFolder);
    store_.keepWhatTheStoreSetAside();
    app_.game().progress().shareBest([this](int stage, int bestHere, std::function<void(int)> answer) {
        sharedBest_.judge(stage, bestHere, std::move(answer));
    });
}

void WebRunner::launch()
{
    app_.applicationDidFinishLaunching();
    lastFrameMs_ = emscripten_get_now();
}

bool WebRunner::pauseForBack()
{
    return app_.pauseRunningGame();
}

bool WebRunner::splashRunning() const
{
    return app_.game().screen() == GameContext::Screen::Logo;
}

int WebRunner::advanceFrames(int count)
{
    takeEvents();
    int frame = 0;
    for (; frame < count && context_.director().isAnimating() && !sharedBest_.judging(); ++frame) {
        context_.director().stepFrame(static_cast<float>(kVirtualFrameTime));
        holdChosenModeForLateFiles();
    }
    endFrame();
    return frame;
}

void WebRunner::lateFilesArrived()
{
    if (!lateFilesPending_) {
        return;
    }
    lateFilesPending_ = false;
    app_.game().lateFiles().expect(false);
    LogoScene::prefetchGameFiles(app_.game());
    decodingLateFiles_ = true;
}

// A mode bubble pressed while the boards' files are still coming (or still decoding): the menu's
// countdown to the game stands, the bubbles and bubbles' animations go on, and the page shows how
// far the files are; the game starts as soon as they are in.
void WebRunner::holdChosenModeForLateFiles()
{
    if (decodingLateFiles_ && !decodingAhead()) {
        decodingLateFiles_ = false;
        // The menu came up without its music, which is decoded by now.
        if (HomeMenu* home = homeShown()) {
            home->playMusic();
        }
    }
    const bool waiting = lateFilesPending_ || decodingLateFiles_;
    HomeMenu* home = homeShown();
    const bool startPressed = app_.game().screen() == GameContext::Screen::HomeLeaving;
    if (waiting && home && startPressed && heldHome_ != home) {
        heldHome_ = home;
        home->holdStart(true);
        tellPageWaitingForFiles(1);
    } else if (heldHome_ && (!waiting || heldHome_ != home)) {
        // A menu that has left is gone with its hold.
        if (heldHome_ == app_.game().homeMenu()) {
            heldHome_->holdStart(false);
        }
        heldHome_ = nullptr;
        tellPageWaitingForFiles(0);
    }
}

// The home menu on show by itself (not while it fades in or out), as the game reports it.
HomeMenu* WebRunner::homeShown() const
{
    return context_.director().isTransitionRunning() ? nullptr : app_.game().homeMenu();
}

bool WebRunner::gameShown() const
{
    return app_.game().screen() == GameContext::Screen::Game && !context_.director().isTransitionRunning();
}

void WebRunner::setBackground(bool background)
{
    if (background == background_) {
        return;
    }
    background_ = background;
    if (background) {
        app_.applicationDidEnterBackground();
        return;
    }
    app_.applicationWillEnterForeground();
    // The hidden time is not game time.
    lastFrameMs_ = emscripten_get_now();
}

std::string WebRunner::dump() const
{
    return TreeDump::describeRunningGame(context_.director());
}

void WebRunner::browserFrame(void* runner)
{
    static_cast<WebRunner*>(runner)->runBrowserFrame();
}

// A step, and the light ones after it (the store, the sound, the launch: a few milliseconds
// each) while the frame's task is still short: a fast start takes four frames rather than seven,
// and a slow phone's tasks grow no longer.
bool WebRunner::runStartStepsOfThisFrame()
{
    const double start = emscripten_get_now();
    bool more = runStartStep();
    while (more && emscripten_get_now() - start < kShortStartTaskMs &&
           (startStep_ == StartStep::Store || startStep_ == StartStep::Sound || startStep_ == StartStep::Launch)) {
        more = runStartStep();
    }
    return more;
}

void WebRunner::runBrowserFrame()
{
    if (runStartStepsOfThisFrame()) {
        return;
    }
    if (startStep_ == StartStep::Failed) {
        emscripten_cancel_main_loop();
        return;
    }
    const double now = emscripten_get_now();
    double elapsed = std::min((now - lastFrameMs_) / 1000.0, kMaxFrameTime);
    lastFrameMs_ = now;
    takeEvents();
    if (!context_.director().isAnimating()) {
        return;
    }
    holdChosenModeForLateFiles();
    elapsed = splashTimeFor(elapsed);
    context_.director().stepFrame(static_cast<float>(elapsed));
    holdChosenModeForLateFiles();
    endSteppedFrame(now);
    scheduleDecoding();
}

void WebRunner::scheduleDecoding()
{
    if (decodingScheduled_ || !context_.decodeWorkers().hasIdleJobs()) {
        return;
    }
    decodingScheduled_ = true;
    emscripten_async_call(&WebRunner::decodingTask, this, 0);
}

void WebRunner::decodingTask(void* runner)
{
    auto* self = static_cast<WebRunner*>(runner);
    self->decodingScheduled_ = false;
    self->decodeAheadUntil(emscripten_get_now() + kIdleDecodeMs);
}

void WebRunner::endSteppedFrame(double stepStartMs)
{
    if (!drawingLeftOver_ && emscripten_get_now() - stepStartMs > kLongStepMs) {
        drawingLeftOver_ = true;
        return;
    }
    drawingLeftOver_ = false;
    endFrame();
}

// A slow phone decodes the splash's preload for longer than the logo's half second: just before the
// half second would run out, the logo's clock stands until the decoding is done, a frame's slice
// at a time, rather than the rest being decoded in one long task. A fast one never waits.
double WebRunner::splashTimeFor(double elapsed)
{
    if (!splashRunning()) {
        splashSeconds_ = 0.0;
        return elapsed;
    }
    if (decodingAhead() && splashSeconds_ + elapsed > LogoScene::kPreloadDelay - kMaxFrameTime) {
        return 0.0;
    }
    splashSeconds_ += elapsed;
    return elapsed;
}

bool WebRunner::decodingAhead()
{
    return context_.decodeWorkers().hasIdleJobs() || context_.textures().prefetchesUnanswered() > 0;
}

// A job runs whole, so the next one starts only if it would still end by the deadline were it as
// long as the last: one that starts just before the deadline would double the task.
void WebRunner::decodeAheadUntil(double deadlineMs)
{
    engine::DecodeWorkers* workers = &context_.decodeWorkers();
    double lastJobMs = 0.0;
    for (double start = emscripten_get_now(); start + lastJobMs < deadlineMs; start = emscripten_get_now()) {
        if (!workers->runIdleJob()) {
            return;
        }
        lastJobMs = emscripten_get_now() - start;
    }
}

// The page reports hiding and showing itself at once (a hidden page gets no frames to poll in), so
// the view's own lifecycle events only repeat what the hooks already heard.
void WebRunner::takeEvents()
{
    view_->pollEvents();
    cancels_->forgetUnmatched();
    while (view_->nextLifecycleEvent()) {
    }
    followCanvasShape();
    store_.takeOthersWrites();
}

void WebRunner::followCanvasShape()
{
    const engine::Size frame = view_->getFrameSize();
    const engine::Size design = view_->getDesignResolutionSize();
    if (frame.width < 1.0f || frame.height < 1.0f ||
        std::abs(design.width * frame.height / frame.width - design.height) < kSameShapePoints) {
        return;
    }
    if (app_.canTakeNewShape()) {
        app_.takeNewShape();
    }
}

void WebRunner::endFrame()
{
    context_.director().drawScene();
    store_.saveIfChanged();
    if (lateFilesPending_ && !lateFilesAsked_ && homeShown()) {
        lateFilesAsked_ = true;
        tellPageHomeShown();
    }
    const bool inGame = gameShown();
    if (inGame != inGame_) {
        inGame_ = inGame;
        tellPageInGame(inGame ? 1 : 0);
    }
}
