// Peak memory of a full run of play against the bytes of the decoded textures it holds.
//
// One launch plays every mode through the home menu's bubbles: the one-player game (20 boards,
// then the clock runs out; left through the result pad's next button), the duel, the three- and the
// four-player game (each until a player has 10 points; left through the pause pad's home button). Audio is the real mixer on SDL's silent
// dummy device, so the decoded sounds count; every fourth frame is drawn, so pictures are uploaded to
// the renderer as a real run uploads them. Peak memory is the process's high-water mark (VmHWM).
// Windowed, the game runs in its default window and is held to the bare SDL program opening the
// same window with the same GL renderer (bench_bare_window empty): peak <= its peak + 40 MB.
// Also reported: the size of res/ and, given its path, of the game's binary.
//
//   bench_footprint_bench [software|window] [path/to/tidepoolpair]
//   ("window" draws with SDL's OpenGL renderer in a window: under xvfb-run with Mesa)
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.h"
#include "GamePlayer.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/SdlView.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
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
constexpr int kDrawEvery = 4;
constexpr int kOnePlayerBoards = 20;
constexpr double kMegabyte = 1024.0 * 1024.0;

// A line such as "VmHWM:   123456 kB" of /proc/self/status, in bytes.
double statusBytes(const std::string& wanted)
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == wanted) {
            double kilobytes = 0.0;
            status >> kilobytes;
            return kilobytes * 1024.0;
        }
    }
    return 0.0;
}

double peakResidentBytes()
{
    return statusBytes("VmHWM:");
}

// The total of "TextureCache: N textures, K KB", the cache's own count of decoded bytes.
double cachedTextureBytes()
{
    const std::string info = bench::benchEngine().textures().getCachedTextureInfo();
    const std::size_t total = info.rfind(", ");
    return total == std::string::npos ? 0.0 : std::atof(info.c_str() + total + 2) * 1024.0;
}

class FullRun : public bench::GamePlayer {
public:
    explicit FullRun(bool windowed) : GamePlayer(kOnePlayerBoards), windowed_(windowed) {}

    bool play()
    {
        launch();
        for (int players = 1; players <= 4; ++players) {
            stepSeconds(2.5);
            if (players == 1) {
                notePhase("splash and home menu");
            }
            if (!playMode(players)) {
                std::fprintf(stderr, "footprint_bench: no bubble for %d players\n", players);
                return false;
            }
            notePhase(std::to_string(players) + " player(s): " + std::to_string(boards_) + " boards won, back home");
        }
        stepSeconds(2.0);
        return true;
    }

    double peakTextureBytes() const { return peakTextures_; }
    // Resident memory after the splash and after each mode, with what each mode did.
    const std::vector<std::pair<std::string, double>>& phases() const { return phases_; }

private:
    void notePhase(const std::string& what)
    {
        phases_.emplace_back(what, statusBytes("VmRSS:"));
        boards_ = 0;
    }

    void twinTapped() override { ++boards_; }

    void frame() override
    {
        if (windowed_) {
            director()->getOpenGLView()->pollEvents();
        }
        director()->stepFrame(kFrame);
        if (++frames_ % kDrawEvery == 0) {
            director()->drawScene();
            peakTextures_ = std::max(peakTextures_, cachedTextureBytes());
        }
    }

    bool windowed_;
    long frames_ = 0;
    int boards_ = 0;
    double peakTextures_ = 0.0;
    std::vector<std::pair<std::string, double>> phases_;
};

double treeBytes(const std::filesystem::path& folder)
{
    double bytes = 0.0;
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
        if (entry.is_regular_file(error)) {
            bytes += static_cast<double>(entry.file_size(error));
        }
    }
    return bytes;
}

double fileBytes(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : 0.0;
}

// The binary as shipped without its debug sections.
double strippedBytes(const std::string& binary)
{
    const std::string copy = (std::filesystem::temp_directory_path() / "tidepoolpair-stripped").string();
    const std::string command = "strip -o '" + copy + "' '" + binary + "' 2>/dev/null";
    const double bytes = std::system(command.c_str()) == 0 ? fileBytes(copy) : 0.0;
    std::filesystem::remove(copy);
    return bytes;
}

void printSizes(const std::string& binary)
{
    std::printf("sizes\n");
    bench::printFigure("res/ (every shipped asset)", treeBytes(std::filesystem::path(TIDEPOOL_SOURCE_DIR) / "res") / kMegabyte,
                       "MB");
    if (!binary.empty() && fileBytes(binary) > 0.0) {
        bench::printFigure("tidepoolpair binary as built", fileBytes(binary) / kMegabyte, "MB");
        bench::printFigure("tidepoolpair binary stripped", strippedBytes(binary) / kMegabyte, "MB");
    }
}

// The bare program's own high-water mark, as it reports it.
double barePeakBytes(const std::string& bare)
{
    bench::ChildGame program(bare, {"empty"});
    const std::string kilobytes = program.started() ? program.readLine() : "";
    program.stop();
    return std::atof(kilobytes.c_str()) * 1024.0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool windowed = argc > 1 && std::string(argv[1]) == "window";
    const std::string binary = argc > 2 ? argv[2] : "";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double startBytes = peakResidentBytes();
    double textures = 0.0;
    double withView = 0.0;
    std::vector<std::pair<std::string, double>> phases;
    {
        bench::QuietGame quiet;
        bench::useSourceTree();
        bench::benchEngine().random().seed(7);
        bench::benchEngine().audio().useMixerBackend();
        int width = 0;
        int height = 0;
        bench::defaultWindowSize(width, height);
        engine::RefPtr<engine::SdlView> view = windowed ? engine::SdlView::createWindowed("footprint_bench", width, height)
                                                        : engine::SdlView::createHeadless(800, 1280);
        if (!view) {
            return 1;
        }
        director()->setOpenGLView(view);
        director()->drawScene();
        withView = statusBytes("VmRSS:");
        FullRun run(windowed);
        if (!run.play()) {
            return 1;
        }
        textures = run.peakTextureBytes();
        phases = run.phases();
        director()->reset();
        bench::benchEngine().textures().removeAllTextures();
        view->end();
        bench::benchEngine().audio().end();
    }
    const double peak = peakResidentBytes();
    std::printf("footprint: a full run of play, every mode, %s renderer\n", windowed ? "OpenGL (window)" : "software");
    bench::printFigure("peak resident memory (VmHWM)", peak / kMegabyte, "MB");
    bench::printFigure("resident before the game started", startBytes / kMegabyte, "MB");
    bench::printFigure("resident with the view open, before the splash", withView / kMegabyte, "MB");
    bench::printFigure("decoded textures, most cached at once", textures / kMegabyte, "MB");
    bench::printFigure("peak above the textures", (peak - textures) / kMegabyte, "MB");
    bench::printFigure("ratio peak / textures", peak / textures, "x");
    if (windowed) {
        const double bare = barePeakBytes(bench::bareProgramBeside(argv[0]));
        bench::printFigure("bare SDL program, same window and GL renderer: peak", bare / kMegabyte, "MB");
        bench::printGoal("peak above the bare program's", (peak - bare) / kMegabyte, "MB", "<=", 40.0);
    }
    for (const auto& [what, bytes] : phases) {
        bench::printFigure("resident after " + what, bytes / kMegabyte, "MB");
    }
    printSizes(binary);
    return 0;
}
