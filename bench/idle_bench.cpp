// CPU use of the windowed game in its default window, in the foreground (the home menu at 60 frames
// a second) and backgrounded (as when minimised: the frame loop stands still), over the same span
// of real time, against the bare SDL program drawing the same visible picture: the home menu's own
// quads, frame by frame as the game draws them (its bubbles rising, its balls pulsing), recorded
// here from the game run headless at the window's size and replayed by the bare program with one
// SDL call a quad at 60 frames a second. The game is its own binary, under Xvfb, with real
// (dummy-device) audio; its script brings it to the home menu, backgrounds it or not, then ends, so
// the game's own window loop runs on. Rounds run the three in turn.
//
//   bench_idle_bench path/to/tidepoolpair [seconds [rounds]]   (needs DISPLAY; run-bench uses xvfb-run)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "BareFrame.h"
#include "BenchSupport.h"
#include "GamePlayer.h"
#include "VisibleQuads.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"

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

// The home menu's frames as the game draws them in its default window, as a bare loop's quads.
class HomeMenuRecorder : public bench::GamePlayer {
public:
    HomeMenuRecorder() : GamePlayer(0) {}

    std::vector<bench::BareFrame> record(double seconds)
    {
        launch();
        stepSeconds(kReachHomeSeconds);
        recording_ = true;
        stepSeconds(seconds);
        return frames_;
    }

private:
    // The splash's half second and the fade, with room to spare.
    static constexpr double kReachHomeSeconds = 2.5;

    void frame() override
    {
        director()->stepFrame(1.0f / 60.0f);
        if (!recording_) {
            return;
        }
        engine::DrawList list;
        director()->buildDrawList(list);
        const engine::Size frame = director()->getOpenGLView()->getFrameSize();
        const engine::ViewGeometry geometry(director()->getOpenGLView()->getDesignResolutionSize(),
                                            static_cast<int>(frame.width), static_cast<int>(frame.height));
        std::vector<bench::BareFrame> quads = bench::visibleQuads({list}, geometry, false);
        frames_.push_back(std::move(quads.front()));
    }

    bool recording_ = false;
    std::vector<bench::BareFrame> frames_;
};

// Four seconds of the home menu, written for the bare program; false when it never showed.
bool recordHomeMenu(const std::string& path)
{
    constexpr double kSeconds = 4.0;
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    std::vector<bench::BareFrame> frames;
    {
        bench::QuietGame quiet;
        bench::useSourceTree();
        bench::benchEngine().director().setOpenGLView(engine::SdlView::createHeadless(width, height));
        HomeMenuRecorder recorder;
        frames = recorder.record(kSeconds);
        const bool home = bench::findNode<HomeScene>(bench::benchEngine().director().getRunningScene()) != nullptr;
        bench::benchEngine().director().reset();
        bench::benchEngine().textures().removeAllTextures();
        if (!home) {
            return false;
        }
    }
    return !frames.empty() && bench::writeFrames(path, frames);
}

Usage measureBare(const std::string& bare, const std::string& quads, double seconds)
{
    bench::ChildGame program(bare, {"quads", quads});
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
    const std::string quads = (std::filesystem::temp_directory_path() / "tidepoolpair-idle-home.quads").string();
    if (!recordHomeMenu(quads)) {
        std::fprintf(stderr, "idle_bench: the home menu could not be recorded\n");
        return 1;
    }
    std::vector<double> foreground;
    std::vector<double> bare;
    std::vector<double> background;
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        const Usage game = measure(binary, false, seconds);
        const Usage peer = measureBare(bench::bareProgramBeside(binary), quads, seconds);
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
    std::filesystem::remove(quads);
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    std::printf("idle: CPU time over %.0f s of real time (all threads), default %d x %d window, median of %d rounds\n",
                seconds, width, height, rounds);
    bench::printFigure("foreground, home menu at 60 frames/s", bench::median(foreground), "ms CPU/s");
    bench::printFigure("bare SDL program, the home menu's quads at 60 frames/s", bench::median(bare), "ms CPU/s");
    bench::printGoal("ratio game / bare program, home menu", bench::median(ratios), "x", "<=", 1.2);
    bench::printFigure("backgrounded (frame loop stopped, audio device paused)", bench::median(background), "ms CPU/s");
    return 0;
}
