// Every asset and content file missing, empty, cut short or replaced by garbage: the game still
// reaches the home menu and plays every mode, and says which file it could not use.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/TextureCache.h"
#include "engine/runtime/Director.h"
#include "game/board/SeaSprite.h"
#include "game/multi/MultiLayer.h"
#include "game/play/GameScene.h"
#include "game/play/SingleLayer.h"
#include "game/shell/AppShell.h"
#include "reliability/Autoplayer.h"
#include "support/FakeView.h"
#include "support/HostileFiles.h"

namespace {

namespace fs = std::filesystem;

const fs::path kShippedRes = fs::path(TIDEPOOL_SOURCE_DIR) / "res";
// Long enough for the countdown and a few boards.
constexpr double kSecondsPerMode = 8.0;

// LyingHeader: a plausible file whose header lies (support/HostileFiles.h), where the group has one.
// Fifo: a FIFO in the file's place (reading one waits for a writer for ever); Oversized: the file
// followed by a hole to 1.5 GB, as a package's zeros appended would be; HugeParticles: a particle
// file whose particles grow to 8.2e25 points. PointsOffScreen and NoPoints are well-formed content
// that is still wrong: layouts whose points all lie off the screen, layouts with no points at all.
enum class Damage { Missing, Empty, Truncated, Garbage, LyingHeader, Fifo, Oversized, HugeParticles, PointsOffScreen, NoPoints };

const char* nameOf(Damage damage)
{
    switch (damage) {
    case Damage::Missing:
        return "missing";
    case Damage::Empty:
        return "empty";
    case Damage::Truncated:
        return "truncated";
    case Damage::Garbage:
        return "garbage";
    case Damage::LyingHeader:
        return "lying_header";
    case Damage::Fifo:
        return "fifo";
    case Damage::Oversized:
        return "oversized";
    case Damage::HugeParticles:
        return "huge particles";
    case Damage::PointsOffScreen:
        return "points off screen";
    case Damage::NoPoints:
        return "no points";
    }
    return "";
}

// Which shipped files a case damages, by their path under res/.
struct FileGroup {
    const char* name;
    std::function<bool(const fs::path&)> contains;
    bool hasLyingForm = true;
};

bool hasExtension(const fs::path& file, std::initializer_list<const char*> extensions)
{
    return std::any_of(extensions.begin(), extensions.end(), [&](const char* e) { return file.extension() == e; });
}

const FileGroup kGroups[] = {
    {"creature pictures", [](const fs::path& f) { return f.parent_path() == "fishes"; }},
    {"screen pictures",
     [](const fs::path& f) { return f.parent_path() != "fishes" && hasExtension(f, {".png", ".jpg"}); }},
    {"sounds", [](const fs::path& f) { return hasExtension(f, {".wav", ".mp3"}); }},
    {"fish.xml", [](const fs::path& f) { return f == "fish.xml"; }, false},
    {"stage.xml", [](const fs::path& f) { return f == "stage.xml"; }, false},
    {"ture_pao.plist", [](const fs::path& f) { return f == "ture_pao.plist"; }},
    {"home_pao.plist", [](const fs::path& f) { return f == "home_pao.plist"; }},
};

struct BrokenCase {
    const FileGroup* group;
    Damage damage;
};

std::vector<BrokenCase> everyCase()
{
    std::vector<BrokenCase> cases;
    for (const FileGroup& group : kGroups) {
        for (Damage damage : {Damage::Missing, Damage::Empty, Damage::Truncated, Damage::Garbage, Damage::Fifo,
                              Damage::Oversized}) {
            cases.push_back({&group, damage});
        }
        if (group.hasLyingForm) {
            cases.push_back({&group, Damage::LyingHeader});
        }
    }
    cases.push_back({&kGroups[5], Damage::HugeParticles});
    cases.push_back({&kGroups[6], Damage::HugeParticles});
    const FileGroup* layouts = &kGroups[4];
    cases.push_back({layouts, Damage::PointsOffScreen});
    cases.push_back({layouts, Damage::NoPoints});
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<BrokenCase>& info)
{
    std::string name = std::string(info.param.group->name) + "_" + nameOf(info.param.damage);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// The file's kind with a header that lies: sounds and pictures in turn from the hostile tables, and
// a particle file whose duration is NaN (where it was "for ever") or "for ever" (where it was not).
std::string lyingCopy(const fs::path& original, std::string bytes, std::size_t turn)
{
    const auto text = [](const support::Bytes& lie) { return std::string(lie.begin(), lie.end()); };
    if (hasExtension(original, {".wav", ".mp3"})) {
        const std::vector<support::NamedBytes> sounds = support::hostileSounds();
        return text(sounds[turn % sounds.size()].bytes);
    }
    if (hasExtension(original, {".png", ".jpg"})) {
        const std::vector<support::NamedBytes> pictures = support::hostilePictures();
        const std::size_t kind = hasExtension(original, {".png"}) ? 0 : 2;
        return text(pictures[kind + turn % 2].bytes);
    }
    const std::string key = "<key>duration</key>";
    const std::size_t value = bytes.find("<real>", bytes.find(key));
    const std::size_t end = bytes.find("</real>", value);
    const bool endless = bytes.compare(value + 6, end - value - 6, "-1.0") == 0;
    return bytes.replace(value + 6, end - value - 6, endless ? "nan" : "-1");
}

void writeDamaged(const fs::path& original, const fs::path& target, Damage damage, std::mt19937& random)
{
    if (damage == Damage::Fifo) {
        ASSERT_EQ(::mkfifo(target.c_str(), 0600), 0);
        return;
    }
    std::ifstream in(original, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    if (damage == Damage::LyingHeader) {
        bytes = lyingCopy(original, std::move(bytes), random());
    } else if (damage == Damage::Empty) {
        bytes.clear();
    } else if (damage == Damage::Truncated) {
        bytes.resize(bytes.size() / 2);
    } else if (damage == Damage::PointsOffScreen) {
        bytes = std::regex_replace(bytes, std::regex("x=\"([0-9]+)\""), "x=\"9$1$1\"");
    } else if (damage == Damage::HugeParticles) {
        bytes = std::regex_replace(bytes, std::regex("<key>finishParticleSize</key>\\s*<real>[^<]*</real>"),
                                   "<key>finishParticleSize</key><real>8.2e25</real>");
    } else if (damage == Damage::NoPoints) {
        bytes = std::regex_replace(bytes, std::regex("<point [^>]*/>"), "");
    } else if (damage == Damage::Garbage) {
        for (char& byte : bytes) {
            byte = static_cast<char>(random());
        }
    }
    std::ofstream(target, std::ios::binary) << bytes;
    if (damage == Damage::Oversized) {
        fs::resize_file(target, 1536ull << 20);
    }
}

class BrokenFiles : public ::testing::TestWithParam<BrokenCase> {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tidepool-broken-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        root_ = folder;
        buildDamagedTree();
        keepLog();
    }

    void TearDown() override
    {
        app_.reset();
        context_.reset();
        fs::remove_all(root_);
    }

    void keepLog()
    {
        engine::Log::setSink([this](const std::string& line) { log_.push_back(line); });
    }

    // The shipped tree as links, with the case's files damaged in place of the links.
    void buildDamagedTree()
    {
        std::mt19937 random(7);
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kShippedRes)) {
            const fs::path relative = fs::relative(entry.path(), kShippedRes);
            const fs::path target = root_ / "res" / relative;
            if (entry.is_directory()) {
                fs::create_directories(target);
                continue;
            }
            if (!GetParam().group->contains(relative)) {
                fs::create_symlink(entry.path(), target);
                continue;
            }
            damaged_.push_back(relative.filename().string());
            if (GetParam().damage != Damage::Missing) {
                writeDamaged(entry.path(), target, GetParam().damage, random);
            }
        }
    }

    // A fresh process's worth of engine on the damaged tree; sounds through the real mixer (on SDL's
    // dummy audio driver) so that a broken sound file is actually read.
    void launch()
    {
        app_.reset();
        context_.reset();
        keepLog();
        context_.director().setOpenGLView(engine::makeRef<support::FakeView>(context_.getDesignSize()));
        context_.files().setResourceRoot(root_.string());
        context_.audio().useMixerBackend();
        context_.store().open((root_ / "data").string());
        app_.emplace(context_);
        context_.random().seed(11);
        app_->applicationDidFinishLaunching();
    }

    int creaturesOnScreen() { return countIn<SeaSprite>(context_.director().getRunningScene()); }

    template <typename T>
    static int countIn(const engine::Node* node)
    {
        if (node == nullptr) {
            return 0;
        }
        int count = dynamic_cast<const T*>(node) ? 1 : 0;
        for (const engine::RefPtr<engine::Node>& child : node->getChildren()) {
            count += countIn<T>(child.get());
        }
        return count;
    }

    // Lines that name the file as a word of its own ("t1.png" is not named by "game_start1.png").
    static long linesNaming(const std::vector<std::string>& lines, const std::string& file)
    {
        return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
            const std::size_t at = line.find(" " + file);
            const std::size_t end = at + 1 + file.size();
            return at != std::string::npos && (end == line.size() || std::string(" ()").find(line[end]) != std::string::npos);
        });
    }

    // Digits are read only when a number shows them, the winner's confetti only when a game is won
    // (these runs end before anyone wins), and a sound or a JPEG cut short still plays or shows what
    // it has; every other file is read, and refused, by every run.
    bool mustBeNamed(const std::string& file) const
    {
        const bool digit =
            file.size() == 6 && (file[0] == 't' || file[0] == 'b') && std::isdigit(static_cast<unsigned char>(file[1]));
        if (file == "pao_confetti.png") {
            return false;
        }
        const fs::path name(file);
        const bool usableWhenCut = GetParam().damage == Damage::Truncated && hasExtension(name, {".wav", ".mp3", ".jpg"});
        return !digit && !usableWhenCut;
    }

    engine::EngineContext context_{engine::Size(AppShell::kDesignWidth, AppShell::kDesignHeight)};
    std::optional<AppShell> app_;
    fs::path root_;
    std::vector<std::string> damaged_;
    std::vector<std::string> log_;
};

// Each launch is a run of its own: every damaged file it reads is named once in that run's log.
TEST_P(BrokenFiles, EveryModeStillPlaysAndEachFileIsNamedOnce)
{
    ASSERT_FALSE(damaged_.empty());
    std::vector<std::vector<std::string>> runs;
    for (int players = 1; players <= 4; ++players) {
        SCOPED_TRACE(std::to_string(players) + " players");
        log_.clear();
        launch();
        Autoplayer player(*app_, 100 + players);
        ASSERT_TRUE(player.reachHome()) << player.failure();
        EXPECT_TRUE(player.tryMode(players, kSecondsPerMode)) << player.failure();
        if (std::string(GetParam().group->name) == "stage.xml") {
            EXPECT_EQ(creaturesOnScreen(), 0) << "a board without layouts shows creatures";
        }
        runs.push_back(log_);
    }
    for (const std::string& file : damaged_) {
        long named = 0;
        for (const std::vector<std::string>& run : runs) {
            const long inRun = linesNaming(run, file);
            EXPECT_LE(inRun, 1) << file << " is named " << inRun << " times in one run";
            named += inRun;
        }
        if (mustBeNamed(file)) {
            EXPECT_GE(named, 1) << file << " was never named in the log";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFile, BrokenFiles, ::testing::ValuesIn(everyCase()), caseName);

}  // namespace
