// Launch to the first home-menu frame, in real time, in the game's default window under Xvfb
// (SDL's OpenGL renderer on Mesa), with real (dummy-device) audio. Round by round, in turn:
//
// - The game's own binary: from starting the process to reading the dump taken right after its
//   first frame (the logo), and right after the first frame that shows the home menu (the script
//   steps one frame, dumps, and so on).
// - The bare SDL program (bench_bare_window splash): from starting it to its word that the same
//   logo, decoded and uploaded, is presented in the same window. The goal: the game's first frame
//   within 1.3 x of it, and the home menu at most the splash's half second plus 50 ms later.
// - The launch in this process, the desktop loop's way (poll, step by the real time that passed,
//   draw, wait for the next frame), with decode threads and with serial decoding: what the
//   preloading on worker threads gains the player, launch to home.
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
#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "game/shell/AppShell.h"

namespace {

constexpr int kMostFrames = 600;
// The splash's picture, under res/.
const char* const kLogoPath = "home/logobg.jpg";
// The splash shows for half a second; the home menu may follow it by one slow frame.
constexpr double kSplashMilliseconds = 500.0;
constexpr double kHomeAfterSplashSlack = 50.0;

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
    bench::ChildGame game(binary, {"--data-dir", data.string()});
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

// The bare program, from its start to its word that the logo is on screen.
double launchBare(const std::string& bare)
{
    const std::string logo = std::string(TIDEPOOL_SOURCE_DIR) + "/res/" + kLogoPath;
    const bench::Clock::time_point start = bench::Clock::now();
    bench::ChildGame program(bare, {"splash", logo});
    const bool shown = program.started() && program.readLine() == "shown";
    const double elapsed = bench::millisecondsSince(start);
    program.stop();
    return shown ? elapsed : 0.0;
}

bool onSplash()
{
    engine::Scene* scene = bench::benchEngine().director().getRunningScene();
    return scene && !scene->getChildren().empty() && scene->getChildren().front()->getTypeName() == "LogoScene";
}

// The launch in this process: the view, the launch hook, then the desktop loop's frames.
Launch launchHere(AppShell& app, unsigned threads)
{
    bench::benchEngine().decodeWorkers().setThreadCount(threads);
    engine::Director* director = (&bench::benchEngine().director());
    director->reset();
    bench::benchEngine().textures().removeAllTextures();
    bench::benchEngine().audio().end();
    bench::useSourceTree();
    const bench::Clock::time_point start = bench::Clock::now();
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createWindowed(AppShell::kWindowTitle, width, height);
    if (!view) {
        return {};
    }
    director->setOpenGLView(view);
    bench::benchEngine().audio().useMixerBackend();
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
    bench::benchEngine().textures().removeAllTextures();
    bench::benchEngine().audio().end();
    director->setOpenGLView(nullptr);
    view->end();
    return launch;
}

double medianOf(const std::vector<Launch>& launches, double Launch::*figure)
{
    std::vector<double> times;
    for (const Launch& launch : launches) {
        times.push_back(launch.*figure);
    }
    return bench::median(times);
}

// Each launch's own time from its first frame to the home menu.
double medianLogoTime(const std::vector<Launch>& launches)
{
    std::vector<double> times;
    for (const Launch& launch : launches) {
        times.push_back(launch.home - launch.firstFrame);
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

    const std::string bare = bench::bareProgramBeside(binary);
    std::vector<Launch> ofBinary;
    std::vector<double> ofBare;
    std::vector<Launch> threaded;
    std::vector<Launch> serial;
    AppShell app(bench::benchEngine());
    {
        bench::QuietGame quiet;
        launchBinary(binary);
        launchBare(bare);
        for (int run = 0; run < runs; ++run) {
            ofBinary.push_back(launchBinary(binary));
            ofBare.push_back(launchBare(bare));
            threaded.push_back(launchHere(app, threads));
            serial.push_back(launchHere(app, 0));
        }
    }
    if (medianOf(ofBinary, &Launch::home) <= 0.0 || medianOf(threaded, &Launch::home) <= 0.0 || bench::median(ofBare) <= 0.0) {
        std::fprintf(stderr, "launch_bench: the game did not reach its home menu, or the bare program did not start\n");
        return 1;
    }
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    std::printf("launch: real time, default %d x %d window, median of %d rounds (each round runs every variant)\n", width,
                height, runs);
    const double bareShown = bench::median(ofBare);
    const double firstFrame = medianOf(ofBinary, &Launch::firstFrame);
    bench::printFigure("bare SDL program: the logo presented", bareShown, "ms");
    bench::printFigure("the binary: first frame (the logo) shown", firstFrame, "ms");
    bench::printFigure("the binary: first home-menu frame shown", medianOf(ofBinary, &Launch::home), "ms");
    std::vector<double> ratios;
    for (std::size_t round = 0; round < ofBinary.size(); ++round) {
        ratios.push_back(ofBinary[round].firstFrame / ofBare[round]);
    }
    // The median of the rounds' own ratios: each pairs two launches a moment apart.
    bench::printGoal("ratio game / bare program, first frame", bench::median(ratios), "x", "<=", 1.3);
    bench::printGoal("the binary: first frame to first home-menu frame", medianLogoTime(ofBinary), "ms", "<=",
                     kSplashMilliseconds + kHomeAfterSplashSlack);
    const std::string withThreads = "in process, decode threads (" + std::to_string(threads) + "): ";
    bench::printFigure(withThreads + "first home frame", medianOf(threaded, &Launch::home), "ms");
    bench::printFigure("in process, serial decoding: first home frame", medianOf(serial, &Launch::home), "ms");
    bench::printFigure("preloading's gain: launch to home, threads / serial",
                       medianOf(threaded, &Launch::home) / medianOf(serial, &Launch::home), "x");
    return 0;
}
