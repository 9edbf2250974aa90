// The cost of a frame at every moment of play, on each renderer, to find the heaviest rather than
// guess it. One seeded run walks through every mode from the home menu's bubbles, as a player would:
// the home menu, the one-player game (boards, the spinning boards from the 22nd on, the celebration
// bursts after a find, the red flash of its last 5 s, the result pad), the duel, the three- and the
// four-player game (boards, the spinning boards: the players are held off the win past the 22nd
// board, bursts, the winner pad, the pause pad). Every few frames its draw list is kept under the
// moment it shows.
//
// Then, round by round, each moment's frames are drawn in turn (in the opposite order every other
// round), timed cold: a moment's first frame uploads what the renderer let go of while the other
// moments were drawn, as a screen's first frame does in play. Drawn by:
//   engine:        SdlView::present (culling, renderer, the window's copy of the frame, present),
//                  first of the engine's passes, so it meets the moment cold;
//   engine, warm:  the same frames again right after, the moment's copies made;
//   engine, all:   the same with culling off, after those: every quad drawn and blended (how frames
//                  were drawn before quads hidden under opaque ones were left out);
//   bare SDL loop: a hand-written loop of SDL calls drawing only the quads the engine draws, with the
//                  same blend modes, on its own SDL_Renderer with its own whole copies of the
//                  pictures, timed cold too: before a moment it frees the copies of pictures the
//                  moment does not show (as a program leaving a screen does; those the previous
//                  moment shared stay, as the engine's do), and loads the rest in the frame that
//                  first draws them (read, decode, upload);
//   careful bare:  the same loop with trimmed copies (each picture without its transparent margin,
//                  as an atlas tool packs them), drawing only the quads the engine's culler keeps:
//                  cold as above, then warm (the same frames again, every copy made).
// on SDL's software renderer and, under a display, on SDL's OpenGL renderer in a window (Mesa's
// llvmpipe under Xvfb), both at the game's default window size. Figures are process CPU time per
// frame (llvmpipe draws on several threads), medians over the rounds; a ratio is the median of the
// rounds' own ratios, so a busy moment of the machine weighs on both sides alike.
//
// The engine's own share of the heaviest frame: the update and the draw-list build (timed while
// the run plays) plus the culling pass and the window's copy of the list; and its whole share,
// with the renderer and the uploads counted in: the update and the list plus what the engine's
// drawing costs above the careful bare loop drawing the same quads.
//
//   bench_frame_bench [rounds [moment.png]]   (moment.png: the heaviest GL moment, as drawn)
//   xvfb-run -a -s "-screen 0 2400x1400x24" bench_frame_bench    (the GL figures need a display)
#include <SDL.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BareSdlLoop.h"
#include "BenchSupport.h"
#include "GamePlayer.h"
#include "VisibleQuads.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/OcclusionCuller.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ParticleEmitter.h"
#include "game/board/SeaSprite.h"
#include "game/frontend/BallBtn.h"
#include "game/frontend/HomeScene.h"
#include "game/multi/MultiLayer.h"
#include "game/play/SingleLayer.h"
#include "game/shell/AppShell.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/WinnerPad.h"

namespace {

using bench::findNode;

engine::Director* director()
{
    return (&bench::benchEngine().director());
}

constexpr float kFrame = 1.0f / 60.0f;
// A draw list is kept every this many frames, and each moment keeps at most this many.
constexpr int kKeepEvery = 5;
constexpr std::size_t kFramesPerMoment = 12;
// Boards spin from the 22nd on.
constexpr int kOnePlayerBoards = 26;
constexpr int kMultiBoardsBeforeAWin = 26;
constexpr int kFirstSpinningBoard = 22;
constexpr const char* kFlashPicture = "red.png";

double processCpuMilliseconds()
{
    return bench::cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

bool anyBurst(engine::Node* root)
{
    if (!root) {
        return false;
    }
    if (auto* emitter = dynamic_cast<engine::ParticleEmitter*>(root); emitter && emitter->getParticleCount() > 0) {
        return true;
    }
    for (const auto& child : root->getChildren()) {
        if (anyBurst(child.get())) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- the recorded moments

constexpr double kReplayFrame = 1.0 / 60.0;

struct Moment {
    std::vector<engine::DrawList> frames;
    // The pictures the lists point at, held so they outlive any scene that let them go.
    std::vector<engine::RefPtr<engine::Texture>> pictures;
    double updateMilliseconds = 0.0;
    int updates = 0;
};

// Pads wait parked off the screen until they drop in.
bool onScreen(engine::Node* node)
{
    if (!node || !node->isVisible() || !node->getParent()) {
        return false;
    }
    const engine::Rect box = node->getParent()->getNodeToWorldTransform().apply(node->getBoundingBox());
    const engine::Size screen = director()->getWinSize();
    return box.intersectsRect(engine::Rect(2.0f, 2.0f, screen.width - 4.0f, screen.height - 4.0f));
}

class Recorder : public bench::GamePlayer {
public:
    Recorder() : GamePlayer(kOnePlayerBoards, kMultiBoardsBeforeAWin) {}

    bool play()
    {
        launch();
        stepSeconds(2.5);
        stepSeconds(2.0);
        for (int players = 1; players <= 4; ++players) {
            mode_ = players == 1 ? "one player" : players == 2 ? "duel" : players == 3 ? "three players" : "four players";
            cleared_ = 0;
            if (!playMode(players)) {
                std::fprintf(stderr, "frame_bench: no bubble for %d players\n", players);
                return false;
            }
            stepSeconds(2.0);
        }
        return true;
    }

    std::map<std::string, Moment>& moments() { return moments_; }

private:
    // What the frame shows, from the scene: "" while it changes from one screen to the next.
    std::string momentShown(const engine::DrawList& list) const
    {
        engine::Scene* scene = director()->getRunningScene();
        if (director()->isTransitionRunning() || !scene) {
            return "";
        }
        if (findNode<HomeScene>(scene)) {
            return "home menu";
        }
        if (mode_.empty()) {
            return "splash";
        }
        if (onScreen(findNode<ScoreLabel>(scene))) {
            return mode_ + ", result pad";
        }
        // The pause pad opens over the winner pad: it is the moment shown.
        if (onScreen(findNode<PausePad>(scene))) {
            return mode_ + ", pause pad";
        }
        if (onScreen(findNode<WinnerPad>(scene))) {
            return mode_ + ", winner pad";
        }
        for (const engine::DrawCommand& command : list.commands) {
            if (command.texture && command.texture->getName() == kFlashPicture && command.color.a > 0) {
                return mode_ + ", red flash";
            }
        }
        const char* board = cleared_ + 1 >= kFirstSpinningBoard ? ", spinning board" : ", board";
        return mode_ + board + (anyBurst(scene) ? " with a burst" : "");
    }

    void twinTapped() override { ++cleared_; }

    void frame() override
    {
        const double start = processCpuMilliseconds();
        director()->stepFrame(kFrame);
        engine::DrawList list;
        director()->buildDrawList(list);
        const double spent = processCpuMilliseconds() - start;
        if (++frames_ % kKeepEvery != 0) {
            return;
        }
        const std::string shown = momentShown(list);
        if (shown.empty()) {
            return;
        }
        Moment& moment = moments_[shown];
        moment.updateMilliseconds += spent;
        ++moment.updates;
        for (const engine::DrawCommand& command : list.commands) {
            if (command.texture) {
                moment.pictures.emplace_back(const_cast<engine::Texture*>(command.texture));
            }
        }
        moment.frames.push_back(std::move(list));
    }

    std::string mode_;
    // Twins found in the mode being played: its stage.
    int cleared_ = 0;
    int frames_ = 0;
    std::map<std::string, Moment> moments_;
};

// Keeps at most kFramesPerMoment lists of each moment, spread over all it recorded.
void thinOut(std::map<std::string, Moment>& moments)
{
    for (auto& [name, moment] : moments) {
        if (moment.frames.size() <= kFramesPerMoment) {
            continue;
        }
        std::vector<engine::DrawList> kept;
        for (std::size_t i = 0; i < kFramesPerMoment; ++i) {
            kept.push_back(std::move(moment.frames[i * moment.frames.size() / kFramesPerMoment]));
        }
        moment.frames = std::move(kept);
    }
}

// ---------------------------------------------------------------- timing

struct MomentFigures {
    std::vector<double> engine;
    std::vector<double> everything;
    std::vector<double> warm;
    std::vector<double> bare;
    std::vector<double> careful;
    std::vector<double> carefulWarm;
};

// A drawing surface: the engine's view and the bare loop's renderer, made current before use.
struct Surfaces {
    engine::RefPtr<engine::SdlView> view;
    SDL_Renderer* bareRenderer = nullptr;
    std::function<void()> useEngine = [] {};
    std::function<void()> useBare = [] {};
    std::function<void()> pump = [] {};
    bool software = true;
};

double timeFrames(const std::function<void(std::size_t)>& draw, std::size_t count)
{
    const double start = processCpuMilliseconds();
    for (std::size_t i = 0; i < count; ++i) {
        draw(i);
    }
    return (processCpuMilliseconds() - start) / static_cast<double>(count);
}

std::map<std::string, MomentFigures> timeMoments(std::map<std::string, Moment>& moments, Surfaces& surfaces, int rounds)
{
    bench::BareSdlLoop bare(surfaces.bareRenderer);
    bench::BareSdlLoop careful(surfaces.bareRenderer, bench::BareSdlLoop::Pictures::trimmed);
    std::map<std::string, std::vector<bench::BareFrame>> bareFrames;
    const engine::ViewGeometry geometry(surfaces.view->getDesignResolutionSize(), static_cast<int>(surfaces.view->getFrameSize().width),
                                        static_cast<int>(surfaces.view->getFrameSize().height));
    for (auto& [name, moment] : moments) {
        bareFrames[name] = bench::visibleQuads(moment.frames, geometry, surfaces.software);
    }
    std::map<std::string, MomentFigures> figures;
    // Replayed frames get a clock that runs on, as in play (each list keeps the time it was built
    // at, and moments from far apart in the run would make the renderer drop copies mid-moment).
    double replayClock = 0.0;
    const auto engineDraws = [&](Moment& moment, bool culling) {
        surfaces.useEngine();
        surfaces.view->setCulling(culling);
        return timeFrames([&](std::size_t i) {
            moment.frames[i].time = replayClock += kReplayFrame;
            surfaces.pump();
            surfaces.view->present(moment.frames[i]);
        }, moment.frames.size());
    };
    // Cold: the copies the moment does not show go first, untimed; the rest are loaded as drawn.
    const auto bareDraws = [&](bench::BareSdlLoop& loop, const std::vector<bench::BareFrame>& frames, bool cold) {
        surfaces.useBare();
        if (cold) {
            loop.keepOnly(frames);
        }
        return timeFrames([&](std::size_t i) {
            surfaces.pump();
            loop.drawFrame(frames[i]);
        }, frames.size());
    };
    // Odd rounds run the variants in the opposite order, so none always follows the same one.
    for (int round = 0; round < rounds; ++round) {
        const bool reversed = round % 2 != 0;
        for (auto& [name, moment] : moments) {
            MomentFigures& figure = figures[name];
            // The engine's cold pass always comes first of its own: the passes after it find the
            // moment's copies made.
            const auto engineTurn = [&] {
                figure.engine.push_back(engineDraws(moment, true));
                figure.warm.push_back(engineDraws(moment, true));
                figure.everything.push_back(engineDraws(moment, false));
            };
            const auto carefulTurn = [&] {
                figure.careful.push_back(bareDraws(careful, bareFrames[name], true));
                figure.carefulWarm.push_back(bareDraws(careful, bareFrames[name], false));
            };
            if (reversed) {
                carefulTurn();
                figure.bare.push_back(bareDraws(bare, bareFrames[name], true));
                engineTurn();
            } else {
                engineTurn();
                figure.bare.push_back(bareDraws(bare, bareFrames[name], true));
                carefulTurn();
            }
        }
    }
    surfaces.useEngine();
    surfaces.view->setCulling(true);
    return figures;
}

double medianRatio(const std::vector<double>& measured, const std::vector<double>& baseline)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < measured.size() && i < baseline.size(); ++i) {
        ratios.push_back(measured[i] / baseline[i]);
    }
    return bench::median(ratios);
}

std::vector<double> differences(const std::vector<double>& measured, const std::vector<double>& baseline)
{
    std::vector<double> spent;
    for (std::size_t i = 0; i < measured.size() && i < baseline.size(); ++i) {
        spent.push_back(measured[i] - baseline[i]);
    }
    return spent;
}

bool isOnePlayerBoard(const std::string& name)
{
    return name.starts_with("one player, board") || name.starts_with("one player, spinning board");
}

// The engine's work of a frame apart from SDL's: the culling pass over the list and the window's
// copy of it (kept to redraw for reads), timed over the moment's frames many times over.
double engineWorkMilliseconds(const Moment& moment, const engine::ViewGeometry& geometry, bool software)
{
    constexpr int kPasses = 200;
    engine::OcclusionCuller culler(software);
    std::size_t drawn = 0;
    const double start = processCpuMilliseconds();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const engine::DrawList& list : moment.frames) {
            drawn += culler.cull(list, geometry).size();
            engine::DrawList copy = list;
            std::vector<engine::RefPtr<engine::Texture>> held;
            for (const engine::DrawCommand& command : copy.commands) {
                if (command.texture) {
                    held.emplace_back(const_cast<engine::Texture*>(command.texture));
                }
            }
        }
    }
    const double spent = processCpuMilliseconds() - start;
    return drawn > 0 ? spent / (kPasses * static_cast<double>(moment.frames.size())) : 0.0;
}

// Every moment's figures, the heaviest named, each goal beside its figure.
// `onGl`: the goals against drawing every quad, and the engine's whole share, which is read off the
// careful loop only where both issue the same SDL calls (on the software renderer the engine draws a
// scaled picture crossing the frame's edge as triangles, far cheaper than the bare loop's copy).
std::string report(const char* renderer, const std::map<std::string, MomentFigures>& figures,
                   const std::map<std::string, Moment>& moments, int rounds, bool onGl,
                   const engine::ViewGeometry& geometry)
{
    std::printf("%s (process CPU ms a frame, median of %d rounds)\n", renderer, rounds);
    std::printf("  %-40s %7s %7s %9s %8s %8s %8s %8s %6s %6s %6s\n", "moment", "engine", "warm", "all drawn", "bare SDL", "careful",
                "c. warm", "warm/all", "/bare", "/care", "warm/cw");
    std::string heaviest;
    std::string heaviestBefore;
    double most = 0.0;
    double mostBefore = 0.0;
    double worstToBare = 0.0;
    double worstToCareful = 0.0;
    double worstWarmToCareful = 0.0;
    double worstColdToWarm = 0.0;
    std::vector<double> onePlayer;
    double flash = 0.0;
    for (const auto& [name, figure] : figures) {
        const double engine = bench::median(figure.engine);
        const double everything = bench::median(figure.everything);
        // Culling's gain, both passes with the moment's copies made.
        const double toAll = medianRatio(figure.warm, figure.everything);
        const double toBare = medianRatio(figure.engine, figure.bare);
        const double toCareful = medianRatio(figure.engine, figure.careful);
        const double warmToCareful = medianRatio(figure.warm, figure.carefulWarm);
        worstColdToWarm = std::max(worstColdToWarm, medianRatio(figure.engine, figure.carefulWarm));
        std::printf("  %-40s %7.2f %7.2f %9.2f %8.2f %8.2f %8.2f %8.2f %6.2f %6.2f %6.2f\n", name.c_str(), engine,
                    bench::median(figure.warm), everything, bench::median(figure.bare), bench::median(figure.careful),
                    bench::median(figure.carefulWarm), toAll, toBare, toCareful, warmToCareful);
        if (engine > most) {
            most = engine;
            heaviest = name;
        }
        if (everything > mostBefore) {
            mostBefore = everything;
            heaviestBefore = name;
        }
        worstToBare = std::max(worstToBare, toBare);
        worstToCareful = std::max(worstToCareful, toCareful);
        worstWarmToCareful = std::max(worstWarmToCareful, warmToCareful);
        if (isOnePlayerBoard(name)) {
            onePlayer.push_back(toAll);
        }
        if (name == "one player, red flash") {
            flash = toAll;
        }
    }
    std::printf("  heaviest frame: %s (%.2f ms); with every quad drawn: %s (%.2f ms)\n", heaviest.c_str(), most,
                heaviestBefore.c_str(), mostBefore);
    if (onGl) {
        double worstOnePlayer = 0.0;
        for (double ratio : onePlayer) {
            worstOnePlayer = std::max(worstOnePlayer, ratio);
        }
        bench::printGoal("GL: one-player boards, engine (warm) / every quad drawn", worstOnePlayer, "x", "<=", 0.6);
        bench::printGoal("GL: one-player red flash, engine (warm) / every quad drawn", flash, "x", "<=", 0.7);
    }
    // Both renderers print these goals; the prefix tells their lines apart in the summary.
    const std::string on = onGl ? "GL: " : "software: ";
    bench::printFigure(on + "every moment, engine / bare SDL loop, whole pictures, both cold (the worst)", worstToBare, "x");
    bench::printGoal(on + "every moment, engine / careful bare loop, both cold (the worst)", worstToCareful, "x", "<=",
                     onGl ? 1.05 : 1.1);
    bench::printFigure(on + "every moment, engine's second pass / careful loop's, copies made (the worst)", worstWarmToCareful, "x");
    bench::printFigure(on + "every moment, engine cold / careful loop warm (the worst)", worstColdToWarm, "x");
    const Moment& moment = moments.at(heaviest);
    const double update = moment.updates > 0 ? moment.updateMilliseconds / moment.updates : 0.0;
    const double work = engineWorkMilliseconds(moment, geometry, !onGl);
    bench::printFigure("heaviest frame: update + draw list (while playing)", update, "ms/frame");
    bench::printFigure("heaviest frame: culling pass + the window's copy", work, "ms/frame");
    bench::printGoal(on + "heaviest frame: engine's own share, without SDL", update + work, "ms/frame", "<=", 0.2);
    if (onGl) {
        const MomentFigures& worst = figures.at(heaviest);
        const double above = bench::median(differences(worst.engine, worst.careful));
        bench::printFigure("heaviest frame: engine's drawing above the careful loop, both cold (renderer, uploads)", above, "ms/frame");
        bench::printFigure(on + "heaviest frame: engine's whole share (update, list, renderer, uploads)", update + above, "ms/frame");
    }
    return heaviest;
}

bool hasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

// The share of pixels (per cent) that differ by more than a few levels between the careful loop's
// frames and the whole-picture loop's, the most of any moment: trimming must not move a picture (a few
// per cent is resampling: a trimmed copy's target starts at another fraction of a pixel).
double carefulPixelsChanged(const std::map<std::string, Moment>& moments, int width, int height)
{
    constexpr int kTolerance = 8;
    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* trimmed = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* wholeRenderer = SDL_CreateSoftwareRenderer(whole);
    SDL_Renderer* trimmedRenderer = SDL_CreateSoftwareRenderer(trimmed);
    double most = 0.0;
    {
        bench::BareSdlLoop wholeLoop(wholeRenderer);
        bench::BareSdlLoop trimmedLoop(trimmedRenderer, bench::BareSdlLoop::Pictures::trimmed);
        const engine::ViewGeometry geometry(director()->getOpenGLView()->getDesignResolutionSize(), width, height);
        for (const auto& [name, moment] : moments) {
            const std::vector<bench::BareFrame> frames = bench::visibleQuads(moment.frames, geometry, true);
            wholeLoop.load(frames);
            trimmedLoop.load(frames);
            for (const bench::BareFrame& frame : frames) {
                wholeLoop.drawFrame(frame);
                trimmedLoop.drawFrame(frame);
                std::size_t changed = 0;
                const auto* a = static_cast<const Uint8*>(whole->pixels);
                const auto* b = static_cast<const Uint8*>(trimmed->pixels);
                const std::size_t bytes = static_cast<std::size_t>(whole->pitch) * static_cast<std::size_t>(height);
                for (std::size_t i = 0; i < bytes; i += 4) {
                    for (std::size_t c = 0; c < 3; ++c) {
                        if (std::abs(int{a[i + c]} - int{b[i + c]}) > kTolerance) {
                            ++changed;
                            break;
                        }
                    }
                }
                most = std::max(most, 100.0 * static_cast<double>(changed) / (static_cast<double>(width) * height));
            }
        }
    }
    SDL_DestroyRenderer(wholeRenderer);
    SDL_DestroyRenderer(trimmedRenderer);
    SDL_FreeSurface(whole);
    SDL_FreeSurface(trimmed);
    return most;
}

void softwareFigures(std::map<std::string, Moment>& moments, int width, int height, int rounds)
{
    Surfaces surfaces;
    surfaces.view = engine::SdlView::createHeadless(width, height);
    director()->setOpenGLView(surfaces.view);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    surfaces.bareRenderer = SDL_CreateSoftwareRenderer(target);
    const std::map<std::string, MomentFigures> figures = timeMoments(moments, surfaces, rounds);
    SDL_DestroyRenderer(surfaces.bareRenderer);
    SDL_FreeSurface(target);
    const std::string label = "software renderer, " + std::to_string(width) + " x " + std::to_string(height);
    report(label.c_str(), figures, moments, rounds, false, engine::ViewGeometry(surfaces.view->getDesignResolutionSize(), width, height));
    bench::printFigure("careful loop: pixels unlike the whole-picture loop's (the most of a frame)",
                       carefulPixelsChanged(moments, width, height), "%");
}

// The engine's window and the bare loop's side by side in one X server, vsync off for both. SDL
// remembers which GL context it made current, so each is made current again before its turn.
void windowFigures(std::map<std::string, Moment>& moments, int width, int height, int rounds, const char* pngPath)
{
    if (!hasDisplay()) {
        std::printf("OpenGL renderer: skipped (no DISPLAY; run under xvfb-run)\n");
        return;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    Surfaces surfaces;
    surfaces.software = false;
    surfaces.view = engine::SdlView::createWindowed("frame_bench engine", width, height);
    if (!surfaces.view) {
        std::printf("OpenGL renderer: skipped (no window)\n");
        return;
    }
    director()->setOpenGLView(surfaces.view);
    surfaces.view->present(moments.begin()->second.frames.front());
    SDL_Window* engineWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext engineContext = SDL_GL_GetCurrentContext();
    SDL_DisplayMode display{};
    SDL_GetDesktopDisplayMode(0, &display);
    SDL_Window* window = SDL_CreateWindow("frame_bench bare", std::max(0, display.w - width), SDL_WINDOWPOS_CENTERED, width,
                                          height, 0);
    surfaces.bareRenderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(surfaces.bareRenderer, &info);
    surfaces.useEngine = [&] { SDL_GL_MakeCurrent(engineWindow, engineContext); };
    surfaces.useBare = [] {};
    surfaces.pump = [] { SDL_PumpEvents(); };
    const std::map<std::string, MomentFigures> figures = timeMoments(moments, surfaces, rounds);
    surfaces.useEngine();
    SDL_DestroyRenderer(surfaces.bareRenderer);
    SDL_DestroyWindow(window);
    const std::string label = "SDL renderer \"" + std::string(info.name) + "\" in a " + std::to_string(width) + " x " +
                              std::to_string(height) + " window";
    const std::string heaviest =
        report(label.c_str(), figures, moments, rounds, true, engine::ViewGeometry(surfaces.view->getDesignResolutionSize(), width, height));
    if (pngPath) {
        surfaces.view->present(moments.at(heaviest).frames.front());
        surfaces.view->screenshot(pngPath);
    }
    director()->setOpenGLView(nullptr);
    surfaces.view->end();
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const char* pngPath = argc > 2 ? argv[2] : nullptr;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int width = 0;
    int height = 0;
    bench::defaultWindowSize(width, height);
    Recorder recorder;
    {
        bench::QuietGame quiet;
        bench::useSourceTree();
        bench::benchEngine().random().seed(11);
        director()->setOpenGLView(engine::SdlView::createHeadless(width, height));
        if (!recorder.play()) {
            return 1;
        }
    }
    std::map<std::string, Moment>& moments = recorder.moments();
    thinOut(moments);
    std::printf("frame: %zu moments of a seeded run through every mode, up to %zu frames each\n", moments.size(),
                kFramesPerMoment);
    {
        bench::QuietLog quiet;
        softwareFigures(moments, width, height, rounds);
        windowFigures(moments, width, height, rounds, pngPath);
        director()->reset();
        bench::benchEngine().textures().removeAllTextures();
    }
    return 0;
}
