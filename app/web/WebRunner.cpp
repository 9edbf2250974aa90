#include "app/web/WebRunner.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "app/TreeDump.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SdlView.h"
#include "engine/runtime/Director.h"

namespace {

constexpr const char* kCanvas = "#canvas";
// The pictures, sounds and content files are packed into the page's file system under /res.
constexpr const char* kResourceRoot = "/";
// A phone's shape, for a canvas that has no size of its own.
constexpr int kFallbackWidth = 450;
constexpr int kFallbackHeight = 800;
// A design height this near the frame's shape is the same shape (rounding of CSS pixels).
constexpr float kSameShapePoints = 2.0f;

// The 2-D renderer never uses depth or stencil and draws every pixel opaque, while a browser clears
// every buffer of a WebGL canvas and blends it with the page each frame: on a phone's screen that
// costs frames, so the canvas gets colour only.
void askForOpaqueColourOnly()
{
    engine::GLView::ContextAttributes attributes = engine::GLView::getContextAttributes();
    attributes.alphaBits = 0;
    attributes.depthBits = 0;
    attributes.stencilBits = 0;
    engine::GLView::setContextAttributes(attributes);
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
    if (options_.seed) {
        engine::Random::seed(*options_.seed);
    }
    context_.files().setResourceRoot(kResourceRoot);
    std::error_code error;
    std::filesystem::create_directories(kDataFolder, error);
    store_.restore();
    context_.store().open(kDataFolder);

    if (!app_.launch(context_.director(), [this] { return createCanvasView(); })) {
        engine::Log::write("WebRunner: the canvas cannot show the game");
        return false;
    }
    lastFrameMs_ = emscripten_get_now();
    if (options_.virtualTime) {
        advanceFrames(0);
    } else {
        emscripten_set_main_loop_arg(&WebRunner::browserFrame, this, 0, 0);
    }
    return true;
}

// The page sized the canvas to the screen in portrait; its shape gives the design height. The sound
// device and the idle decoding start with the view, before the game launches.
engine::RefPtr<engine::GLView> WebRunner::createCanvasView()
{
    askForOpaqueColourOnly();
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(kCanvas, &width, &height) != EMSCRIPTEN_RESULT_SUCCESS || width < 1.0 ||
        height < 1.0) {
        engine::Log::write("WebRunner: the page left the canvas unsized; using %d x %d", kFallbackWidth, kFallbackHeight);
        width = kFallbackWidth;
        height = kFallbackHeight;
    }
    view_ = engine::SdlView::createWindowed(AppShell::kWindowTitle, static_cast<int>(width), static_cast<int>(height));
    if (!view_) {
        return nullptr;
    }
    cancels_ = std::make_unique<CancelledTouches>(view_, *context_.director().getTouchDispatcher());
    view_->setTouchSink([this](engine::SdlView::TouchPhase phase, int id, const engine::Vec2& point) {
        cancels_->forward(phase, id, point);
    });
    context_.audio().useMixerBackend();
    // The page has no threads to decode the splash's preload on: its frames' idle time does it.
    context_.decodeWorkers().setIdleJobs(!options_.virtualTime);
    return view_;
}

void WebRunner::advanceFrames(int count)
{
    takeEvents();
    for (int frame = 0; frame < count && context_.director().isAnimating(); ++frame) {
        context_.director().stepFrame(static_cast<float>(kVirtualFrameTime));
    }
    endFrame();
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

void WebRunner::runBrowserFrame()
{
    const double now = emscripten_get_now();
    const double elapsed = std::min((now - lastFrameMs_) / 1000.0, kMaxFrameTime);
    lastFrameMs_ = now;
    takeEvents();
    if (!context_.director().isAnimating()) {
        return;
    }
    context_.director().stepFrame(static_cast<float>(elapsed));
    endFrame();
    decodeAheadUntil(now + kIdleDecodeMs);
}

void WebRunner::decodeAheadUntil(double deadlineMs)
{
    engine::DecodeWorkers* workers = &context_.decodeWorkers();
    while (emscripten_get_now() < deadlineMs && workers->runIdleJob()) {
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
    if (needsDrawing()) {
        context_.director().drawScene();
    }
    store_.saveIfChanged();
}

// The logo stands still while the splash decodes ahead: drawing it again shows the same picture,
// and on a phone whose browser composites on the CPU each frame drawn takes what the decoding
// needs. A canvas resized (and so cleared) or reshaped is drawn again.
bool WebRunner::needsDrawing()
{
    const bool splash = app_.game().screen() == GameContext::Screen::Logo;
    const engine::Size frame = view_->getFrameSize();
    const engine::Size design = view_->getDesignResolutionSize();
    if (splash && frame == splashFrame_ && design == splashDesign_ &&
        context_.decodeWorkers().hasIdleJobs()) {
        return false;
    }
    splashFrame_ = splash ? frame : engine::Size();
    splashDesign_ = splash ? design : engine::Size();
    return true;
}
