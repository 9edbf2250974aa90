#pragma once

#include <memory>
#include <string>

#include "app/web/BrowserPictures.h"
#include "app/web/CancelledTouches.h"
#include "app/web/SharedBest.h"
#include "app/web/StoreMirror.h"
#include "app/web/WebOptions.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/platform/EngineContext.h"
#include "game/shell/AppShell.h"

namespace engine {
class GLView;
class SdlView;
}  // namespace engine
class HomeMenu;

// The browser's stand-in for a phone's native glue: sets up the engine's services inside the page,
// makes the canvas the view, launches the game and runs its frames from the browser's animation
// frames. With virtual time nothing moves until the page's scripts step frames, each exactly 1/60 s.
// In real time the page's one thread decodes the splash's preload in what is left of each frame.
//
// A page turned between landscape and portrait changes the canvas's shape; while the home menu (or
// the logo before it) runs, the design height follows the new shape and the home menu is built
// again. A running game keeps its size, letterboxed, until it returns home.
class WebRunner {
public:
    explicit WebRunner(WebOptions options);
    ~WebRunner();
    WebRunner(const WebRunner&) = delete;
    WebRunner& operator=(const WebRunner&) = delete;

    // Starts the game: in virtual time at once, false (with a log line) when the canvas cannot
    // become a view; in real time a step an animation frame, a failure told to the page.
    bool start();
    // Runs `count` virtual frames (none while the game is in the background), then draws once.
    // Stops early while a finished game is judged against the shared best (the page waits for the
    // answer, then steps the rest); returns the frames it ran.
    int advanceFrames(int count);
    // The page was hidden or shown again: the game's background and foreground hooks.
    void setBackground(bool background);
    // The browser's back button: pauses a running game (its pause pad shows) and returns true; on
    // the logo or the home menu returns false, and the page leaves as a page does.
    bool pauseForBack();
    // The page has put the boards' files (the late package) into the file system.
    void lateFilesArrived();
    // The running game as the one-line JSON of the desktop dump.
    std::string dump() const;

    static constexpr double kVirtualFrameTime = 1.0 / 60.0;
    // A tab that the browser throttled must not jump the game forward by seconds.
    static constexpr double kMaxFrameTime = 0.1;
    // How long a task between two frames goes on decoding ahead (the splash's pictures and sounds,
    // then the boards'): on a phone four times slower than this machine it stays a short task
    // (under 50 ms), and the splash waits for the decoding to finish. A task of its own, not the
    // frame's: a frame that draws may itself take that long where the page composites in software.
    static constexpr double kIdleDecodeMs = 10.0;
    // A frame whose step took longer (a scene being built) leaves its drawing to the next frame,
    // so that the two are separate tasks: each alone stays under what a phone four times slower
    // than this machine counts as long, and the decoding the new scene asked for runs between them.
    static constexpr double kLongStepMs = 10.0;
    // A start step's task under this long takes the light step after it too: with one, it stays
    // under the browser's 50 ms mark of a long task. A slow phone's steps alone take longer.
    static constexpr double kShortStartTaskMs = 40.0;
    static constexpr const char* kDataFolder = "/data";
    static constexpr const char* kStorageKey = "tidepoolpair/keyvalues.sqlite";

private:
    // The canvas as the game's view, with cancelled touches taken from the page; null (nothing
    // launched) when the canvas cannot be one.
    engine::RefPtr<engine::GLView> createCanvasView(const engine::GLView::ContextAttributes& attributes);
    static void browserFrame(void* runner);
    enum class StartStep { View, Store, Sound, Logo, Launch, Upload, FirstDraw, Reveal, Running, Failed };
    bool runStartStep();
    bool runStartStepsOfThisFrame();
    bool createView();
    // Whether the logo is on show, as the game reports its screens.
    bool splashRunning() const;
    void openStore();
    void decodeLogo();
    void launch();
    // The logo's picture uploaded in a frame before the one that first draws it.
    void uploadFirstFrame();
    void runBrowserFrame();
    void takeEvents();
    void followCanvasShape();
    void endFrame();
    // The frame's end after a step that began at `stepStartMs`: drawn now, or on the next frame.
    void endSteppedFrame(double stepStartMs);
    double splashTimeFor(double elapsed);
    void decodeAheadUntil(double deadlineMs);
    // Pictures or sounds still being decoded ahead: in idle time, or by the browser.
    bool decodingAhead();
    // Decoding ahead in a task after this frame's, when there is any and none is waiting yet.
    void scheduleDecoding();
    static void decodingTask(void* runner);
    void holdChosenModeForLateFiles();
    HomeMenu* homeShown() const;
    // A game on show by itself (not while it fades in or out).
    bool gameShown() const;

    // Before the engine, which keeps a pointer to it until it goes.
    BrowserPictures pictures_;
    engine::EngineContext context_{engine::Size(AppShell::kDesignWidth, AppShell::kDesignHeight)};
    WebOptions options_;
    AppShell app_{context_};
    engine::RefPtr<engine::SdlView> view_;
    std::unique_ptr<CancelledTouches> cancels_;
    StoreMirror store_;
    SharedBest sharedBest_;
    bool background_ = false;
    StartStep startStep_ = StartStep::View;
    // Whether the page was last told that a game is on screen.
    bool inGame_ = false;
    double lastFrameMs_ = 0.0;
    // The boards' files are still on their way (asked for once the home menu is drawn), or arrived
    // and are still being decoded.
    bool lateFilesPending_ = false;
    bool lateFilesAsked_ = false;
    bool decodingLateFiles_ = false;
    // The home menu whose chosen mode waits for them.
    HomeMenu* heldHome_ = nullptr;
    bool decodingScheduled_ = false;
    // The last frame stepped without drawing; the next one draws whatever its step takes.
    bool drawingLeftOver_ = false;
    // The splash's time on screen so far, as its clock counted it.
    double splashSeconds_ = 0.0;
};
