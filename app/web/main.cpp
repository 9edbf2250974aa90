#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/web/WebOptions.h"
#include "app/web/WebRunner.h"
#include "engine/core/Log.h"

// The page's scripts reach the game through these (window.tidepool in tidepool.js).
namespace {

// What the page runs: its options until the start, then its runner. The exported functions below
// are plain C calls from the page's scripts, which can hand them nothing, so this one holder is
// static.
struct Page {
    std::optional<WebOptions> pendingOptions;
    std::unique_ptr<WebRunner> runner;
    // The last dump, valid until the next.
    std::string dump;
};

Page& page()
{
    static Page running;
    return running;
}

// The engine's services (the runner's context) come up in a task of their own: main, with the
// page's script and the wasm's instance before it, is then one short task and this another.
void startAfterMain(void* pageToStart)
{
    Page& started = *static_cast<Page*>(pageToStart);
    started.runner = std::make_unique<WebRunner>(*started.pendingOptions);
    started.runner->start();
}

WebRunner* runner()
{
    return page().runner.get();
}

}  // namespace

extern "C" {

// 0 when the game could not start (the log says why); the page then says so. A start still on
// its way counts: it tells the page itself if it fails.
EMSCRIPTEN_KEEPALIVE int tidepool_running()
{
    return runner() || page().pendingOptions ? 1 : 0;
}

// The frames run: fewer while a finished game is judged (tidepool.js then waits for the answer).
EMSCRIPTEN_KEEPALIVE int tidepool_step(int frames)
{
    return runner() ? runner()->advanceFrames(frames) : 0;
}

EMSCRIPTEN_KEEPALIVE void tidepool_set_background(int background)
{
    if (runner()) {
        runner()->setBackground(background != 0);
    }
}

// 1 when a running game paused for the back button; 0 when the page may leave.
EMSCRIPTEN_KEEPALIVE int tidepool_back()
{
    return runner() && runner()->pauseForBack() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void tidepool_late_files_arrived()
{
    if (runner()) {
        runner()->lateFilesArrived();
    }
}

// Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tidepool_dump()
{
    page().dump = runner() ? runner()->dump() : "null";
    return page().dump.c_str();
}

}  // extern "C"

int main(int argc, char* argv[])
{
    std::string error;
    std::optional<WebOptions> options = WebOptions::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        engine::Log::write("tidepoolpair: %s", error.c_str());
        return 2;
    }
    if (!options->virtualTime) {
        page().pendingOptions = *options;
        emscripten_async_call(startAfterMain, &page(), 0);
        return 0;
    }
    auto starting = std::make_unique<WebRunner>(*options);
    if (!starting->start()) {
        return 1;
    }
    page().runner = std::move(starting);
    return 0;
}
