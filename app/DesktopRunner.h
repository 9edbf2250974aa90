#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>

#include "app/DesktopLog.h"
#include "app/Options.h"
#include "app/ScriptHost.h"
#include "engine/core/RefPtr.h"
#include "engine/platform/EngineContext.h"
#include "game/shell/AppShell.h"

namespace engine {
class GLView;
class SdlView;
}  // namespace engine

// The desktop stand-in for a phone's native glue: sets up the engine's services from the command
// line, creates the view, launches the game and owns the frame loop. Windowed it runs in real
// time with vsync; headless it steps virtual time by exactly 1/60 s a frame and draws only when a
// screenshot is asked for.
class DesktopRunner : public ScriptHost {
public:
    explicit DesktopRunner(Options options);
    ~DesktopRunner() override;
    DesktopRunner(const DesktopRunner&) = delete;
    DesktopRunner& operator=(const DesktopRunner&) = delete;

    // Runs the game to its end; the process exit status (2 for bad input, 1 when it cannot start).
    int run();

    void advanceFrames(std::int64_t count) override;
    bool screenshot(const std::string& pngPath) override;
    void enterBackground() override;
    void enterForeground() override;
    bool shouldQuit() const override { return quit_; }
    engine::Director& director() override { return context_.director(); }

    static constexpr double kHeadlessFrameTime = 1.0 / 60.0;
    // A stall (a debugger, a slow disk) must not jump the game forward by seconds.
    static constexpr double kMaxFrameTime = 0.1;
    // The longest a backgrounded window sleeps between looks for a quit that came without an event.
    static constexpr int kIdleWaitMilliseconds = 500;

private:
    // An error text, or "" when every service is ready.
    std::string checkInput();
    std::string openScript();
    std::string prepareDataFolder();
    void startLog();
    std::string setUpServices();
    // The frame or window, kept as view_; null when it cannot be made.
    engine::RefPtr<engine::GLView> createView(const engine::GLView::ContextAttributes& attributes);
    std::string viewProblem() const;
    void chooseAudio();
    // The store and the mixer, once the first frame is on screen.
    void startDeferredServices();
    int runScript();
    void playUntilClosed();
    void runFrame();
    void runWindowedFrame();
    void waitForNextFrame(std::chrono::steady_clock::time_point frameStart);
    void takeLifecycleEvents();
    void shutDown();

    Options options_;
    engine::EngineContext context_{engine::Size(AppShell::kDesignWidth, AppShell::kDesignHeight)};
    DesktopLog log_;
    AppShell app_{context_};
    engine::RefPtr<engine::SdlView> view_;
    std::ifstream scriptFile_;
    bool quit_ = false;
    // Windowed (the mixer: with real sound), until the first frame is drawn.
    bool mixerPending_ = false;
    bool storePending_ = false;
    bool drewAFrame_ = false;
    std::chrono::steady_clock::time_point lastFrame_;
    // When the last windowed frame began; the next waits for its interval to pass.
    std::chrono::steady_clock::time_point previousFrameStart_;
};
