// What a player feels at a change of screen: the worst frame of every transition, timed cold (no
// untimed warm-up: the first game start is the first time its pictures are drawn), on SDL's OpenGL
// renderer in a window at the game's default size, as the desktop loop runs it (events, a step of
// 1/60 s, the draw, the present, then a wait for the next 1/60 s so the decode workers get the time
// a real frame leaves them). One seeded run plays every mode from the home menu and then the one-
// and two-player games again; each transition starts where the player presses (GamePlayer::moment)
// or a pad drops in, and lasts until the next one or kTransitionSeconds. Then a resize storm: the
// window's width changes every frame for two seconds, as a drag of its edge does.
//
// The peer of the storm: a bare SDL program (a resizable window, SDL's accelerated renderer with
// vsync, as the game's) drawing the home background over the whole window under the same storm.
// It runs first, before the engine exists in the process: the engine fixes glibc's threshold for
// giving large blocks mappings of their own (so freed pictures go back to the system), and a bare
// program runs with glibc's own. llvmpipe makes its back buffer (some 3 MB) again at every new
// width; with the fixed threshold each new mapping's pages would fault in on first touch, so while
// the window's size keeps changing the engine keeps large blocks in the heap (LargeBlocks).
//
// Per frame: the main thread's own CPU time (update, draw list, renderer, uploads, any decoding
// left in the frame) and the wall time from the frame's start to its present (llvmpipe rasterises
// on its own threads while the main thread waits in the present).
//
//   xvfb-run -a -s "-screen 0 2400x1400x24" bench_transition_bench [storm]
// With "storm" only the home menu is reached and stormed (a quick look; no transition figures).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "GamePlayer.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/SdlView.h"
#include "engine/runtime/Director.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/WinnerPad.h"

namespace {

using bench::findNode;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kTransitionSeconds = 1.5;
// Away from transitions only every this many frames is drawn (the rest are stepped), which keeps
// every copy in use (they go after half a second unseen) and the run short.
constexpr int kDrawEveryQuietFrame = 4;
constexpr int kOnePlayerBoards = 8;
constexpr int kStormFrames = 120;
constexpr int kStormSwing = 120;
constexpr const char* kLaunchToHome = "launch to home";

double threadCpuMilliseconds()
{
    return bench::cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

struct FrameCost {
    double mainThread = 0.0;
    double wall = 0.0;
};

struct Worst {
    double worstWork = 0.0;
    double worstWall = 0.0;
    int occurrences = 0;
};

// The width every frame of the storm sets, around the default width.
int stormWidth(int width, int frame)
{
    return width + static_cast<int>(std::lround(kStormSwing * std::sin(frame * 0.15)));
}

class TransitionPlayer : public bench::GamePlayer {
public:
    explicit TransitionPlayer(engine::SdlView& view) : GamePlayer(kOnePlayerBoards), view_(view) {}

    void reachHome()
    {
        launch();
        while (!findNode<HomeScene>(director()->getRunningScene()) && framesRun_ < 60 * 20) {
            frame();
        }
        startTransition(kLaunchToHome);
        stepSeconds(2.0);
    }

    void play()
    {
        reachHome();
        for (int players : {1, 2, 3, 4, 1, 2}) {
            if (!playMode(players)) {
                std::fprintf(stderr, "transition_bench: no bubble for %d players\n", players);
                return;
            }
            stepSeconds(2.0);
        }
        endTransition();
    }

    // Every frame drawn and paced while the window's width swings; frames a second and the main
    // thread's work per frame, beside the same home menu's frames with the window left alone.
    void storm(double& steadyWork, double& framesPerSecond, double& medianWork, double& worstWork)
    {
        int width = 0;
        int height = 0;
        bench::defaultWindowSize(width, height);
        std::vector<double> work;
        for (int i = 0; i < kStormFrames; ++i) {
            work.push_back(timedFrame(true).mainThread);
        }
        steadyWork = bench::median(work);
        work.clear();
        const bench::Clock::time_point start = bench::Clock::now();
        for (int i = 0; i < kStormFrames; ++i) {
            view_.resizeFrame(stormWidth(width, i), height);
            work.push_back(timedFrame(true).mainThread);
        }
        framesPerSecond = kStormFrames / (bench::millisecondsSince(start) / 1e3);
        view_.resizeFrame(width, height);
        medianWork = bench::median(work);
        worstWork = *std::max_element(work.begin(), work.end());
    }

    const std::map<std::string, Worst>& worst() const { return worst_; }

protected:
    void frame() override
    {
        noticePads();
        const bool inTransition = !current_.empty();
        const FrameCost cost = timedFrame(inTransition || framesRun_ % kDrawEveryQuietFrame == 0);
        if (!inTransition) {
            return;
        }
        Worst& worst = worst_[current_];
        worst.worstWork = std::max(worst.worstWork, cost.mainThread);
        worst.worstWall = std::max(worst.worstWall, cost.wall);
        if (++framesInTransition_ >= kTransitionSeconds / kFrameSeconds) {
            endTransition();
        }
    }

    void moment(const char* name) override { startTransition(name); }

private:
    FrameCost timedFrame(bool draw)
    {
        const bench::Clock::time_point start = bench::Clock::now();
        const double cpuStart = threadCpuMilliseconds();
        view_.pollEvents();
        director()->stepFrame(static_cast<float>(kFrameSeconds));
        if (draw) {
            director()->drawScene();
        }
        const FrameCost cost{threadCpuMilliseconds() - cpuStart, bench::millisecondsSince(start)};
        ++framesRun_;
        if (draw) {
            std::this_thread::sleep_until(start + std::chrono::duration_cast<bench::Clock::duration>(
                                                      std::chrono::duration<double>(kFrameSeconds)));
        }
        return cost;
    }

    // A pad dropping in is a transition of its own.
    void noticePads()
    {
        engine::Node* scene = director()->getRunningScene();
        const bool winner = findNode<WinnerPad>(scene) != nullptr;
        const bool result = findNode<ScoreLabel>(scene) != nullptr;
        if (winner && !winnerShown_) {
            startTransition("winner pad");
        }
        if (result && !resultShown_) {
            startTransition("result pad");
        }
        winnerShown_ = winner;
        resultShown_ = result;
    }

    void startTransition(const std::string& name)
    {
        current_ = name;
        framesInTransition_ = 0;
        ++worst_[name].occurrences;
    }
    void endTransition() { current_.clear(); }

    engine::SdlView& view_;
    std::map<std::string, Worst> worst_;
    std::string current_;
    int framesInTransition_ = 0;
    long framesRun_ = 0;
    bool winnerShown_ = false;
    bool resultShown_ = false;
};

// The bare program's storm: frames a second and the median main-thread work a frame.
bool bareStormInAWindow(int width, int height, double& framesPerSecond, double& medianWork)
{
    SDL_Window* window = SDL_CreateWindow("bare storm", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer =
        window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    const std::string background = std::string(TIDEPOOL_SOURCE_DIR) + "/res/home/home_bg.jpg";
    SDL_Texture* picture = renderer ? IMG_LoadTexture(renderer, background.c_str()) : nullptr;
    if (!picture) {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        if (window) {
            SDL_DestroyWindow(window);
        }
        return false;
    }
    std::vector<double> work;
    const bench::Clock::time_point start = bench::Clock::now();
    for (int i = 0; i < kStormFrames; ++i) {
        SDL_SetWindowSize(window, stormWidth(width, i), height);
        const bench::Clock::time_point frameStart = bench::Clock::now();
        const double cpuStart = threadCpuMilliseconds();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        work.push_back(threadCpuMilliseconds() - cpuStart);
        std::this_thread::sleep_until(frameStart + std::chrono::duration_cast<bench::Clock::duration>(
                                                       std::chrono::duration<double>(kFrameSeconds)));
    }
    framesPerSecond = kStormFrames / (bench::millisecondsSince(start) / 1e3);
    medianWork = bench::median(work);
    SDL_DestroyTexture(picture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    return true;
}

bool bareStorm(int width, int height, double& framesPerSecond, double& medianWork)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    const bool ran = bareStormInAWindow(width, height, framesPerSecond, medianWork);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return ran;
}

struct Run {
    std::map<std::string, Worst> worst;
    double steadyWork = 0.0;
    double stormFramesPerSecond = 0.0;
    double stormMedianWork = 0.0;
    double stormWorstWork = 0.0;
};

// The whole run with the game's own output silenced; false when no window opens.
bool playInAWindow(int width, int height, bool stormOnly, Run& run)
{
    bench::QuietGame quiet;
    bench::benchEngine().random().seed(27);
    engine::RefPtr<engine::SdlView> view = engine::SdlView::createWindowed("transition_bench", width, height);
    if (!view) {
        return false;
    }
    bench::benchEngine().director().setOpenGLView(view);
    bench::benchEngine().audio().useMixerBackend();
    {
        TransitionPlayer player(*view);
        if (stormOnly) {
            player.reachHome();
        } else {
            player.play();
        }
        player.storm(run.steadyWork, run.stormFramesPerSecond, run.stormMedianWork, run.stormWorstWork);
        run.worst = player.worst();
    }
    bench::benchEngine().director().reset();
    bench::benchEngine().audio().end();
    bench::benchEngine().director().setOpenGLView(nullptr);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool stormOnly = argc > 1 && std::string(argv[1]) == "storm";
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    double bareFramesPerSecond = 0.0;
    double bareWork = 0.0;
    if (!bareStorm(width, height, bareFramesPerSecond, bareWork)) {
        std::fprintf(stderr, "transition_bench: the bare storm could not run (%s; run it under a display or xvfb-run)\n", SDL_GetError());
        return 1;
    }
    bench::useSourceTree();
    Run run;
    if (!playInAWindow(width, height, stormOnly, run)) {
        std::fprintf(stderr, "transition_bench: no window (run it under a display or xvfb-run)\n");
        return 1;
    }
    std::printf("transition_bench: SDL \"opengl\", %d x %d window, cores usable: %d; worst frame of each "
                "transition (all its occurrences), cold\n",
                width, height, bench::usableCores());
    for (const auto& [name, worst] : run.worst) {
        std::printf("  %s: %d times\n", name.c_str(), worst.occurrences);
        // The splash's end is held to the launch goals (launch_bench), not to these.
        if (name == kLaunchToHome) {
            bench::printFigure(name + ": main-thread work, worst frame", worst.worstWork, "ms");
            bench::printFigure(name + ": wake to present, worst frame", worst.worstWall, "ms");
            continue;
        }
        bench::printGoal(name + ": main-thread work, worst frame", worst.worstWork, "ms", "<=", 8.0);
        bench::printGoal(name + ": wake to present, worst frame", worst.worstWall, "ms", "<=", 20.0);
    }
    bench::printFigure("home menu, window left alone: main-thread work a frame, median", run.steadyWork, "ms");
    std::printf("  resize storm: %d frames, the width swinging by %d px\n", kStormFrames, kStormSwing);
    bench::printGoal("resize storm: frames a second", run.stormFramesPerSecond, "fps", ">=", 55.0);
    bench::printGoal("resize storm: main-thread work a frame, median", run.stormMedianWork, "ms", "<=", 2.0);
    bench::printFigure("resize storm: main-thread work, worst frame", run.stormWorstWork, "ms");
    bench::printFigure("resize storm, bare SDL program: frames a second", bareFramesPerSecond, "fps");
    bench::printFigure("resize storm, bare SDL program: main-thread work a frame, median", bareWork, "ms");
    bench::printFigure("resize storm: main-thread work, engine / bare SDL program", run.stormMedianWork / bareWork, "x");
    return 0;
}
