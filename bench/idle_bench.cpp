// CPU use of the windowed game in the foreground (the home menu at 60 frames a second) and
// backgrounded (as when minimised: the frame loop stands still), over the same window of real time.
// The game is its own binary, under Xvfb, with real (dummy-device) audio; its script brings it to
// the home menu, backgrounds it or not, then ends, so the game's own window loop runs on.
//
//   bench_idle_bench path/to/tidepoolpair [seconds]      (needs DISPLAY; run-bench uses xvfb-run)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "BenchSupport.h"

namespace {

struct Usage {
    double cpuMillisecondsPerSecond = 0.0;
    bool ok = false;
};

Usage measure(const std::string& binary, bool background, double seconds)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tidepoolpair-idle-bench";
    std::filesystem::create_directories(data);
    bench::ChildGame game(binary, {"--window", "450x800", "--data-dir", data.string()});
    if (!game.started()) {
        return {};
    }
    game.send("wait 2");
    if (background) {
        game.send("background");
    }
    game.send("dump -");
    const bool reachedHome = game.readDump().find("\"HomeScene\"") != std::string::npos;
    game.closeScript();
    // Let the script's end settle into the game's own loop before measuring.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const double before = game.cpuSeconds();
    const bench::Clock::time_point start = bench::Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = game.cpuSeconds() - before;
    const double elapsed = bench::millisecondsSince(start) / 1000.0;
    game.stop();
    std::filesystem::remove_all(data);
    return {used * 1000.0 / elapsed, reachedHome};
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_idle_bench path/to/tidepoolpair [seconds]\n");
        return 2;
    }
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    if (display.empty()) {
        std::printf("idle: skipped (no DISPLAY; run under xvfb-run)\n");
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string binary = argv[1];
    const double seconds = argc > 2 ? std::atof(argv[2]) : 5.0;
    const Usage foreground = measure(binary, false, seconds);
    const Usage background = measure(binary, true, seconds);
    if (!foreground.ok || !background.ok) {
        std::fprintf(stderr, "idle_bench: the game did not reach its home menu\n");
        return 1;
    }
    std::printf("idle: CPU time of the windowed game over %.0f s of real time (all its threads)\n", seconds);
    bench::printFigure("foreground, home menu at 60 frames/s", foreground.cpuMillisecondsPerSecond, "ms CPU/s");
    bench::printFigure("backgrounded (frame loop stopped)", background.cpuMillisecondsPerSecond, "ms CPU/s");
    bench::printFigure("ratio background / foreground", background.cpuMillisecondsPerSecond / foreground.cpuMillisecondsPerSecond,
                       "x");
    return 0;
}
