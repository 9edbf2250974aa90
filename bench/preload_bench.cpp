// The splash's loading frame: 147 pictures and 9 sounds, then the switch to the home menu (which
// loads its 13 pictures) and the home's first frame. Decoded on worker threads during the logo's
// half second, the frame only takes the finished files; the baseline is the same frame decoding
// every file itself, measured in the same run, alternating, on the real mixer (SDL's silent dummy
// device) and the software renderer at 800 x 1280.
//
// "paced": the wait runs at the windowed cadence (a frame every 1/60 s of real time, each drawn),
// as on a phone or a desktop window. "rushed": no pause between frames, as headless runs go, so
// the workers have only microseconds before the loading frame: the worst case for threads.
//
//   bench_preload_bench [runs]      (run-bench also runs it under taskset -c 0 for one core)
#include <cstdio>
#include <cstdlib>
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

constexpr float kFrame = 1.0f / 60.0f;

struct Variant {
    std::string name;
    unsigned threads;
    bool paced;
};

struct Sample {
    double update = 0.0;
    double frame = 0.0;
};

bool onSplash()
{
    engine::Scene* scene = bench::benchEngine().director().getRunningScene();
    return scene && !scene->getChildren().empty() && scene->getChildren().front()->getTypeName() == "LogoScene";
}

void freshEngine(unsigned threads)
{
    bench::benchEngine().decodeWorkers().setThreadCount(threads);
    bench::benchEngine().director().reset();
    bench::benchEngine().textures().removeAllTextures();
    bench::benchEngine().audio().end();
    bench::benchEngine().audio().useMixerBackend();
    bench::useSourceTree();
    bench::benchEngine().director().setOpenGLView(engine::SdlView::createHeadless(800, 1280));
}

// One launch up to the home menu's first frame; times the frame in which the splash loads.
Sample launchOnce(AppShell& app, const Variant& variant)
{
    freshEngine(variant.threads);
    engine::Director* director = (&bench::benchEngine().director());
    app.applicationDidFinishLaunching();
    director->drawScene();
    const auto interval = std::chrono::duration_cast<bench::Clock::duration>(std::chrono::duration<double>(kFrame));
    bench::Clock::time_point next = bench::Clock::now();
    for (;;) {
        if (variant.paced) {
            next += interval;
            std::this_thread::sleep_until(next);
        }
        const bool loading = onSplash();
        const bench::Clock::time_point start = bench::Clock::now();
        director->stepFrame(kFrame);
        const double update = bench::millisecondsSince(start);
        if (loading && !onSplash()) {
            director->drawScene();
            return {update, bench::millisecondsSince(start)};
        }
        if (variant.paced) {
            director->drawScene();
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const unsigned automatic = engine::DecodeWorkers::defaultThreadCount();
    std::vector<Variant> variants = {
        {"serial, paced wait", 0, true},
        {"threads (" + std::to_string(automatic) + "), paced wait", automatic, true},
        {"serial, rushed wait", 0, false},
        {"threads (" + std::to_string(automatic) + "), rushed wait", automatic, false},
    };

    AppShell app(bench::benchEngine());
    std::vector<std::vector<Sample>> samples(variants.size());
    {
        bench::QuietGame quiet;
        for (const Variant& variant : variants) {
            launchOnce(app, variant);
        }
        // Alternating, so a busy moment of the machine falls on every variant alike.
        for (int run = 0; run < runs; ++run) {
            for (std::size_t v = 0; v < variants.size(); ++v) {
                samples[v].push_back(launchOnce(app, variants[v]));
            }
        }
        bench::benchEngine().director().reset();
        bench::benchEngine().textures().removeAllTextures();
        bench::benchEngine().audio().end();
    }

    std::printf("preload: the splash's loading frame, median of %d launches (%d usable cores)\n", runs,
                bench::usableCores());
    std::vector<double> updates(variants.size());
    std::vector<double> frames(variants.size());
    for (std::size_t v = 0; v < variants.size(); ++v) {
        std::vector<double> update;
        std::vector<double> frame;
        for (const Sample& sample : samples[v]) {
            update.push_back(sample.update);
            frame.push_back(sample.frame);
        }
        updates[v] = bench::median(update);
        frames[v] = bench::median(frame);
        bench::printFigure(variants[v].name + ": update", updates[v], "ms");
        bench::printFigure(variants[v].name + ": update + first home draw", frames[v], "ms");
    }
    for (std::size_t v = 1; v < variants.size(); ++v) {
        if (variants[v].threads == 0) {
            continue;
        }
        const std::size_t baseline = variants[v].paced ? 0 : 2;
        bench::printFigure("ratio " + variants[v].name + " / serial: update", updates[v] / updates[baseline], "x");
        bench::printFigure("ratio " + variants[v].name + " / serial: with draw", frames[v] / frames[baseline], "x");
    }
    return 0;
}
