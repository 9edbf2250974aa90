// CPU use of the windowed game in its default window, in the foreground (the home menu at 60 frames
// a second) and backgrounded (as when minimised: the frame loop stands still), over the same span
// of real time, against the bare SDL program showing the same picture (a screenshot of the home
// menu, over the whole window, at 60 frames a second). The game is its own binary, under Xvfb, with
// real (dummy-device) audio; its script brings it to the home menu, backgrounds it or not, then
// ends, so the game's own window loop runs on. Rounds run the three in turn.
//
//   bench_idle_bench path/to/tidepoolpair [seconds [rounds]]   (needs DISPLAY; run-bench uses xvfb-run)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"

namespace {

struct Usage {
    double cpuMillisecondsPerSecond = 0.0;
    bool ok = false;
};

// Milliseconds of CPU a second of real time, all threads.
double cpuPerSecond(const bench::ChildGame& process, double seconds)
{
    const double before = process.cpuSeconds();
    const bench::Clock::time_point start = bench::Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = process.cpuSeconds() - before;
    return used * 1000.0 / (bench::millisecondsSince(start) / 1000.0);
}

Usage measure(const std::string& binary, bool background, double seconds)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tidepoolpair-idle-bench";
    std::filesystem::create_directories(data);
    bench::ChildGame game(binary, {"--data-dir", data.string()});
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
    const double used = cpuPerSecond(game, seconds);
    game.stop();
    std::filesystem::remove_all(data);
    return {used, reachedHome};
}

// The home menu as the game draws it at the default window's size, for the bare program to show.
bool homeScreenshot(const std::string& binary, const std::string& pngPath)
{
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tidepoolpair-idle-shot";
    std::filesystem::create_directories(data);
    bench::ChildGame game(binary, {"--headless", "--window", std::to_string(width) + "x" + std::to_string(height),
                                   "--data-dir", data.string()});
    game.send("wait 2");
    game.send("screenshot " + pngPath);
    game.send("dump -");
    const bool done = game.readDump().find("\"HomeScene\"") != std::string::npos;
    game.stop();
    std::filesystem::remove_all(data);
    return done && std::filesystem::exists(pngPath);
}

Usage measureBare(const std::string& bare, const std::string& picture, double seconds)
{
    bench::ChildGame program(bare, {"show", picture});
    if (!program.started()) {
        return {};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    const double used = cpuPerSecond(program, seconds);
    program.stop();
    return {used, true};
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
    const double seconds = argc > 2 ? std::atof(argv[2]) : 3.0;
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string picture = (std::filesystem::temp_directory_path() / "tidepoolpair-idle-home.png").string();
    if (!homeScreenshot(binary, picture)) {
        std::fprintf(stderr, "idle_bench: no screenshot of the home menu\n");
        return 1;
    }
    std::vector<double> foreground;
    std::vector<double> bare;
    std::vector<double> background;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const Usage game = measure(binary, false, seconds);
        const Usage peer = measureBare(bench::bareProgramBeside(binary), picture, seconds);
        const Usage away = measure(binary, true, seconds);
        if (!game.ok || !peer.ok || !away.ok) {
            std::fprintf(stderr, "idle_bench: the game did not reach its home menu, or the bare program did not start\n");
            return 1;
        }
        foreground.push_back(game.cpuMillisecondsPerSecond);
        bare.push_back(peer.cpuMillisecondsPerSecond);
        background.push_back(away.cpuMillisecondsPerSecond);
        ratios.push_back(game.cpuMillisecondsPerSecond / peer.cpuMillisecondsPerSecond);
    }
    std::filesystem::remove(picture);
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    std::printf("idle: CPU time over %.0f s of real time (all threads), default %d x %d window, median of %d rounds\n",
                seconds, width, height, rounds);
    bench::printFigure("foreground, home menu at 60 frames/s", bench::median(foreground), "ms CPU/s");
    bench::printFigure("bare SDL program, the home menu's picture at 60 frames/s", bench::median(bare), "ms CPU/s");
    bench::printGoal("ratio game / bare program, home menu", bench::median(ratios), "x", "<=", 1.2);
    bench::printFigure("backgrounded (frame loop stopped, audio device paused)", bench::median(background), "ms CPU/s");
    return 0;
}
