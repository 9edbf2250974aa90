// Launch to the first home-menu frame, in real time, in a window under Xvfb (SDL's OpenGL renderer
// on Mesa), with real (dummy-device) audio.
//
// - The game's own binary: from starting the process to reading the dump taken right after the
//   first frame that shows the home menu (the script steps one frame, dumps, and so on).
// - The same launch in this process, the desktop loop's way (poll, step by the real time that
//   passed, draw, wait for the next frame), with decode threads and with serial decoding,
//   alternating; this is the ratio. The splash's own half second is the floor of both.
//
//   bench_launch_bench path/to/tidepoolpair [runs]      (needs DISPLAY; run-bench uses xvfb-run)
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/DecodeWorkers.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "game/shell/AppShell.h"

namespace {

constexpr int kMostFrames = 600;

struct Launch {
    double firstFrame = 0.0;
    double home = 0.0;
};

bool showsHome(const std::string& dump)
{
    return dump.find("\"HomeScene\"") != std::string::npos;
}

// The binary, stepped one frame at a time through its script until a dump shows the home menu.
Launch launchBinary(const std::string& binary)
{
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tidepoolpair-launch-bench";
    std::filesystem::create_directories(data);
    const bench::Clock::time_point start = bench::Clock::now();
    bench::ChildGame game(binary, {"--window", "450x800", "--data-dir", data.string()});
    Launch launch;
    for (int frame = 0; game.started() && frame < kMostFrames; ++frame) {
        game.send("frames 1");
        game.send("dump -");
        const std::string dump = game.readDump();
        if (dump.empty()) {
            break;
        }
        if (frame == 0) {
            launch.firstFrame = bench::millisecondsSince(start);
        }
        if (showsHome(dump)) {
            launch.home = bench::millisecondsSince(start);
            break;
        }
    }
    game.stop();
    std::filesystem::remove_all(data);
    return launch;
}

bool onSplash()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene && !scene->getChildren().empty() && scene->getChildren().front()->getTypeName() == "LogoScene";
}

// The launch in this process: the view, the launch hook, then the desktop loop's frames.
Launch launchHere(AppShell& app, unsigned threads)
{
    engine::DecodeWorkers::getInstance()->setThreadCount(threads);
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AudioEngine::getInstance()->end();
    bench::useSourceTree();
    const bench::Clock::time_point start = bench::Clock::now();
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createWindowed(AppShell::kWindowTitle, 450, 800);
    if (!view) {
        return {};
    }
    director->setOpenGLView(view);
    engine::AudioEngine::getInstance()->useMixerBackend();
    app.applicationDidFinishLaunching();
    const auto interval = std::chrono::duration_cast<bench::Clock::duration>(
        std::chrono::duration<double>(director->getAnimationInterval()));
    Launch launch;
    bench::Clock::time_point last = bench::Clock::now();
    for (int frame = 0; frame < kMostFrames; ++frame) {
        const bench::Clock::time_point frameStart = bench::Clock::now();
        view->pollEvents();
        const double elapsed = std::chrono::duration<double>(frameStart - last).count();
        last = frameStart;
        director->stepFrame(static_cast<float>(std::min(elapsed, 0.1)));
        director->drawScene();
        if (frame == 0) {
            launch.firstFrame = bench::millisecondsSince(start);
        }
        if (!onSplash()) {
            launch.home = bench::millisecondsSince(start);
            break;
        }
        std::this_thread::sleep_until(frameStart + interval);
    }
    director->reset();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::AudioEngine::getInstance()->end();
    director->setOpenGLView(nullptr);
    view->end();
    return launch;
}

double medianHome(const std::vector<Launch>& launches)
{
    std::vector<double> times;
    for (const Launch& launch : launches) {
        times.push_back(launch.home);
    }
    return bench::median(times);
}

double medianFirstFrame(const std::vector<Launch>& launches)
{
    std::vector<double> times;
    for (const Launch& launch : launches) {
        times.push_back(launch.firstFrame);
    }
    return bench::median(times);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_launch_bench path/to/tidepoolpair [runs]\n");
        return 2;
    }
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("launch: skipped (no DISPLAY; run under xvfb-run)\n");
        return 0;
    }
    std::signal(SIGPIPE, SIG_IGN);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string binary = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const unsigned threads = engine::DecodeWorkers::defaultThreadCount();

    std::vector<Launch> ofBinary;
    std::vector<Launch> threaded;
    std::vector<Launch> serial;
    AppShell app;
    {
        bench::QuietGame quiet;
        launchBinary(binary);
        launchHere(app, threads);
        for (int run = 0; run < runs; ++run) {
            ofBinary.push_back(launchBinary(binary));
            threaded.push_back(launchHere(app, threads));
            serial.push_back(launchHere(app, 0));
        }
    }
    if (medianHome(ofBinary) <= 0.0 || medianHome(threaded) <= 0.0) {
        std::fprintf(stderr, "launch_bench: the game did not reach its home menu\n");
        return 1;
    }
    std::printf("launch: real time to the first home-menu frame, 450 x 800 window, median of %d\n", runs);
    bench::printFigure("the binary: first frame (the logo) shown", medianFirstFrame(ofBinary), "ms");
    bench::printFigure("the binary: first home-menu frame shown", medianHome(ofBinary), "ms");
    const std::string withThreads = "in process, decode threads (" + std::to_string(threads) + "): ";
    bench::printFigure(withThreads + "first frame", medianFirstFrame(threaded), "ms");
    bench::printFigure(withThreads + "first home frame", medianHome(threaded), "ms");
    bench::printFigure("in process, serial decoding: first frame", medianFirstFrame(serial), "ms");
    bench::printFigure("in process, serial decoding: first home frame", medianHome(serial), "ms");
    bench::printFigure("ratio threads / serial, launch to home", medianHome(threaded) / medianHome(serial), "x");
    // The logo shows for the splash's half second at least; what is above it is the loading frame.
    bench::printFigure("ratio threads / serial, logo on screen",
                       (medianHome(threaded) - medianFirstFrame(threaded)) / (medianHome(serial) - medianFirstFrame(serial)),
                       "x");
    return 0;
}
