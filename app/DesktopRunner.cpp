#include "app/DesktopRunner.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/GameIcon.h"
#include "app/ResourceRoot.h"
#include "app/ScriptDriver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/DisplayInfo.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/WindowIdentity.h"
#include "engine/runtime/Director.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kExitCannotStart = 1;
constexpr int kExitBadInput = 2;

// The default window: 9:16, as tall as 85 % of the desktop's usable height.
constexpr double kDesktopShare = 0.85;
constexpr double kDefaultAspect = 9.0 / 16.0;
constexpr Options::WindowSize kFallbackWindow{450, 800};
constexpr Options::WindowSize kHeadlessFrame{800, 1280};

Options::WindowSize defaultWindowSize()
{
    std::optional<engine::Size> desktop = engine::DisplayInfo::usableSize();
    if (!desktop || desktop->height <= 0.0f) {
        return kFallbackWindow;
    }
    int height = static_cast<int>(desktop->height * kDesktopShare);
    int width = static_cast<int>(std::lround(height * kDefaultAspect));
    return {width, height};
}

int refuse(const std::string& problem, int status)
{
    std::cerr << "tidepoolpair: " << problem << "\n";
    return status;
}

}  // namespace

DesktopRunner::DesktopRunner(Options options) : options_(std::move(options)) {}

DesktopRunner::~DesktopRunner() = default;

int DesktopRunner::run()
{
    if (std::string problem = checkInput(); !problem.empty()) {
        return refuse(problem, kExitBadInput);
    }
    chooseAudio();
    if (!app_.launch(context_.director(),
                     [this](const engine::GLView::ContextAttributes& attributes) { return createView(attributes); })) {
        const std::string problem = view_ ? "the game could not start" : viewProblem();
        if (view_) {
            shutDown();
        }
        return refuse(problem, kExitCannotStart);
    }
    lastFrame_ = Clock::now();
    int status = options_.scriptPath.empty() ? 0 : runScript();
    if (status == 0 && !options_.headless) {
        playUntilClosed();
    }
    shutDown();
    return status;
}

std::string DesktopRunner::setUpServices()
{
    if (options_.seed) {
        context_.random().seed(*options_.seed);
    }
    std::error_code error;
    std::string root = options_.resRoot;
    if (root.empty()) {
        root = ResourceRoot::locate(ResourceRoot::currentExecutable());
        // Without its pictures the game still runs, and every missing file says so.
        if (!std::filesystem::is_directory(std::filesystem::path(root) / "res", error)) {
            engine::Log::write("DesktopRunner: no res folder in '%s'; pass --res DIR", root.c_str());
        }
    } else if (!std::filesystem::is_directory(root, error)) {
        return "the resource folder '" + root + "' does not exist";
    }
    context_.files().setResourceRoot(root);
    // Windowed, the store opens once the first frame is on screen: nothing before the home menu
    // reads it, and creating it (or waiting for another process's hold on it) would delay the logo.
    if (options_.headless) {
        context_.store().open(options_.dataDir);
    } else {
        storePending_ = true;
    }
    return "";
}

std::string DesktopRunner::prepareDataFolder()
{
    if (options_.dataDir.empty()) {
        return "";
    }
    std::error_code error;
    std::filesystem::create_directories(options_.dataDir, error);
    if (!std::filesystem::is_directory(options_.dataDir, error)) {
        return "cannot use '" + options_.dataDir + "' as the data folder";
    }
    return "";
}

// Windowed, the terminal keeps only warnings and the whole log goes to the data folder; a headless
// run keeps its whole log on standard error.
void DesktopRunner::startLog()
{
    if (options_.headless) {
        return;
    }
    log_.start(options_.dataDir.empty() ? engine::DataFolder::userDefault() : options_.dataDir, options_.verbose);
}

// Recorded audio keeps headless runs silent and repeatable; a log asks for it windowed too. The
// sound device opens once the first frame is on screen: the splash plays nothing in it.
void DesktopRunner::chooseAudio()
{
    engine::AudioEngine* audio = &context_.audio();
    if (options_.headless || !options_.audioLogPath.empty()) {
        audio->useRecordingBackend(options_.audioLogPath);
    } else {
        mixerPending_ = true;
    }
}

void DesktopRunner::startDeferredServices()
{
    if (storePending_) {
        storePending_ = false;
        context_.store().open(options_.dataDir);
    }
    if (mixerPending_) {
        mixerPending_ = false;
        context_.audio().useMixerBackend();
    }
}

engine::RefPtr<engine::GLView> DesktopRunner::createView(const engine::GLView::ContextAttributes& attributes)
{
    // Before SDL's video starts: docks match the window to the menu entry by this.
    engine::WindowIdentity::claim(TIDEPOOL_APP_ID);
    if (options_.headless) {
        Options::WindowSize frame = options_.window.value_or(kHeadlessFrame);
        view_ = engine::SdlView::createHeadless(frame.width, frame.height);
    } else if (engine::DisplayInfo::hasVisibleDisplay()) {
        Options::WindowSize window = options_.window.value_or(defaultWindowSize());
        view_ = engine::SdlView::createWindowed(AppShell::kWindowTitle, window.width, window.height, attributes);
        if (view_) {
            view_->setIcon(GameIcon::pngs());
        }
    }
    engine::DisplayInfo::releaseVideo();
    return view_;
}

std::string DesktopRunner::viewProblem() const
{
    return options_.headless ? "cannot make the off-screen frame"
                             : "cannot open a window (no display?); --headless --script FILE runs without one";
}

// Everything the command line names is checked before a window opens.
std::string DesktopRunner::checkInput()
{
    if (options_.headless && options_.scriptPath.empty()) {
        return "--headless needs --script FILE|- (see --help)";
    }
    if (std::string problem = openScript(); !problem.empty()) {
        return problem;
    }
    if (std::string problem = prepareDataFolder(); !problem.empty()) {
        return problem;
    }
    startLog();
    return setUpServices();
}

// Before anything starts, so a wrong name costs nothing and is the only thing said.
std::string DesktopRunner::openScript()
{
    if (options_.scriptPath.empty() || options_.scriptPath == "-") {
        return "";
    }
    scriptFile_.open(options_.scriptPath);
    return scriptFile_ ? "" : "cannot read the script '" + options_.scriptPath + "'";
}

int DesktopRunner::runScript()
{
    std::istream& input = options_.scriptPath == "-" ? std::cin : scriptFile_;
    ScriptDriver driver(*this, std::cout);
    ScriptDriver::Outcome outcome = driver.run(input);
    if (!outcome.ok) {
        std::cerr << "tidepoolpair: script line " << outcome.line << ": " << outcome.message << "\n";
        return kExitBadInput;
    }
    // "quit" ends a windowed run too.
    if (driver.quitRequested()) {
        quit_ = true;
    }
    return 0;
}

// With no script left to pace, a backgrounded window sleeps until the window system speaks
// (restore, close), rather than looking at its events every frame.
void DesktopRunner::playUntilClosed()
{
    while (!quit_) {
        if (!context_.director().isAnimating()) {
            view_->waitForEvents(kIdleWaitMilliseconds);
        }
        runWindowedFrame();
    }
}

void DesktopRunner::advanceFrames(std::int64_t count)
{
    for (std::int64_t frame = 0; frame < count && !quit_; ++frame) {
        runFrame();
    }
}

void DesktopRunner::runFrame()
{
    if (!options_.headless) {
        runWindowedFrame();
        return;
    }
    // In the background the frame loop stands still, and so does virtual time.
    if (context_.director().isAnimating()) {
        context_.director().stepFrame(static_cast<float>(kHeadlessFrameTime));
    }
}

void DesktopRunner::runWindowedFrame()
{
    // The store and the sound device open in the wait after the first frame, so neither that frame
    // nor what follows it (a script's reply) waits for them.
    if (drewAFrame_) {
        startDeferredServices();
    }
    // Paced before the frame rather than after it, so what follows a frame (a script's reply, a
    // dump) is not held back by the wait.
    waitForNextFrame(previousFrameStart_);
    Clock::time_point frameStart = Clock::now();
    previousFrameStart_ = frameStart;
    view_->pollEvents();
    takeLifecycleEvents();
    if (quit_) {
        return;
    }
    // In the background nothing steps or draws; the loop only keeps looking at window events.
    if (!context_.director().isAnimating()) {
        context_.audio().pauseIfSilent();
        lastFrame_ = frameStart;
        return;
    }
    double elapsed = std::chrono::duration<double>(frameStart - lastFrame_).count();
    lastFrame_ = frameStart;
    context_.director().stepFrame(static_cast<float>(std::min(elapsed, kMaxFrameTime)));
    context_.director().drawScene();
    drewAFrame_ = true;
}

// Vsync normally paces the loop; where the display does not (a virtual X server), this keeps the
// game at its frame interval instead of spinning.
void DesktopRunner::waitForNextFrame(Clock::time_point frameStart)
{
    auto interval = std::chrono::duration<double>(context_.director().getAnimationInterval());
    std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<Clock::duration>(interval));
}

void DesktopRunner::takeLifecycleEvents()
{
    while (auto event = view_->nextLifecycleEvent()) {
        switch (*event) {
        case engine::SdlView::LifecycleEvent::Background:
            enterBackground();
            break;
        case engine::SdlView::LifecycleEvent::Foreground:
            enterForeground();
            break;
        case engine::SdlView::LifecycleEvent::Quit:
            quit_ = true;
            break;
        }
    }
}

bool DesktopRunner::screenshot(const std::string& pngPath)
{
    context_.director().drawScene();
    return view_->screenshot(pngPath);
}

void DesktopRunner::enterBackground()
{
    app_.applicationDidEnterBackground();
    context_.audio().setBackgrounded(true);
}

void DesktopRunner::enterForeground()
{
    context_.audio().setBackgrounded(false);
    app_.applicationWillEnterForeground();
}

// The engine first (its scenes hold textures the view's renderer uploaded), then the view.
void DesktopRunner::shutDown()
{
    mixerPending_ = false;
    storePending_ = false;
    context_.reset();
    view_->end();
    view_ = nullptr;
}
