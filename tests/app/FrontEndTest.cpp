#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "BinaryTest.h"
#include "engine/platform/KeyValueStore.h"

namespace {

using FrontEnd = BinaryTest;

const char* const kHomePictures[] = {"home_best.png",      "home_bg.jpg",     "home_logo.png",   "home_sound_off.png",
                                     "home_sound_on.png",  "home-1ball.png",  "home-1player.png", "home-2ball.png",
                                     "home-2player.png",   "home-3ball.png",  "home-3player.png", "home-4ball.png",
                                     "home-4player.png"};

// After the bubbles have popped up; the centres of bubbles 1 to 4 and of the sound switch.
const std::string kHomeReady = "wait 2.5\n";
const std::string kBubbleTaps[] = {"tap 406 612\n", "tap 194 402\n", "tap 412 344\n", "tap 616 402\n"};
const std::string kSoundSwitchTap = "tap 104 88\n";

bool hasType(const JsonValue& dump, const std::string& type)
{
    return !BinaryTest::findNodes(dump, [&](const JsonValue& node) { return node["type"].string() == type; }).empty();
}

const JsonValue* findImage(const JsonValue& dump, const std::string& image)
{
    std::vector<const JsonValue*> found =
        BinaryTest::findNodes(dump, [&](const JsonValue& node) { return node["image"].string() == image; });
    return found.empty() ? nullptr : found.front();
}

// The first node of the type at or under `node`, depth first.
const JsonValue* firstOfType(const JsonValue& node, const std::string& type)
{
    if (node["type"].string() == type) {
        return &node;
    }
    for (const JsonValue& child : node["children"].array()) {
        if (const JsonValue* found = firstOfType(child, type)) {
            return found;
        }
    }
    return nullptr;
}

const JsonValue* findType(const JsonValue& dump, const std::string& type)
{
    return firstOfType(dump["scene"], type);
}

std::string tapAtCentreOf(const JsonValue& node)
{
    const JsonValue::Array& box = node["box"].array();
    const double x = box[0].number() + box[2].number() / 2.0;
    const double y = box[1].number() + box[3].number() / 2.0;
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The stage numbers shown on the home pad, read from its digit pictures left to right.
std::string padNumbers(const JsonValue& dump)
{
    const JsonValue* pad = findImage(dump, "home_best.png");
    if (pad == nullptr) {
        return "";
    }
    std::vector<std::pair<double, char>> digits;
    for (const JsonValue& digit : (*pad)["children"].array()) {
        digits.emplace_back(digit["pos"].array()[0].number(), digit["image"].string()[1]);
    }
    std::sort(digits.begin(), digits.end());
    std::string shown;
    for (const auto& [x, digit] : digits) {
        if (!shown.empty() && x > 300 && shown.find(',') == std::string::npos) {
            shown += ',';
        }
        shown += digit;
    }
    return shown;
}

std::vector<std::string> audioCalls(const std::string& log, const std::string& prefix)
{
    std::vector<std::string> calls;
    for (const std::string& line : BinaryTest::linesOf(log)) {
        const std::string call = line.substr(line.find(' ') + 1);
        if (call.starts_with(prefix)) {
            calls.push_back(call);
        }
    }
    return calls;
}

// The texture names the cache listed just before `marker`: one quoted line per texture, then its
// total line and its one-line description.
std::vector<std::string> cachedBefore(const std::vector<std::string>& log, const std::string& marker)
{
    const auto end = std::find(log.begin(), log.end(), marker);
    std::vector<std::string> names;
    if (end - log.begin() < 2) {
        return names;
    }
    for (auto line = end - 2; line != log.begin() && (line - 1)->starts_with("\"");) {
        --line;
        names.push_back(line->substr(1, line->find('"', 1) - 1));
    }
    return names;
}

TEST_F(FrontEnd, LaunchShowsTheSplashAndHalfASecondLaterTheHomeMenu)
{
    GameProcess::Result result = runScript("dump -\nframes 29\ndump -\nframes 1\ndump -\nquit\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> lines = linesOf(result.out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "0,0") << "printed once, when the home menu is built";

    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 3u);
    for (int splash = 0; splash < 2; ++splash) {
        EXPECT_TRUE(hasType(dumps[splash], "LogoScene"));
        EXPECT_NE(findImage(dumps[splash], "logobg.jpg"), nullptr);
    }
    EXPECT_FALSE(hasType(dumps[2], "LogoScene"));
    EXPECT_TRUE(hasType(dumps[2], "HomeScene"));
    EXPECT_EQ(padNumbers(dumps[2]), "0,0");
}

TEST_F(FrontEnd, TwoBubblePressesInARowStartOneMode)
{
    const std::string audioLog = path("audio.log");
    GameProcess::Result result =
        runScript(kHomeReady + kBubbleTaps[1] + kBubbleTaps[0] + "wait 2\ndump -\nquit\n", {"--audio-log", audioLog});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(audioCalls(readFile(audioLog), "effect homebtn.wav").size(), 1u);
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"]["type"].string(), "GameScene");
    EXPECT_FALSE(hasType(dumps[0], "SingleLayer")) << "the second press, bubble 1, must not count";
}

TEST_F(FrontEnd, OnlyTheOnePlayerBubbleSendsTheBestPadAway)
{
    for (int bubble = 0; bubble < 4; ++bubble) {
        SCOPED_TRACE(bubble + 1);
        GameProcess::Result result = runScript(kHomeReady + kBubbleTaps[bubble] + "wait 0.55\ndump -\nquit\n");
        ASSERT_EQ(result.status, 0) << result.err;
        std::vector<JsonValue> dumps = dumpsIn(result.out);
        ASSERT_EQ(dumps.size(), 1u);
        const JsonValue* pad = findImage(dumps[0], "home_best.png");
        ASSERT_NE(pad, nullptr);
        const bool away = bubble == 0;
        EXPECT_NEAR((*pad)["pos"].array()[1].number(), away ? 612 : 780, 0.01);
        EXPECT_EQ((*pad)["opacity"].number(), away ? 0 : 255);
    }
}

TEST_F(FrontEnd, SoundSwitchPressesSetBothVolumesToZeroThenFull)
{
    const std::string audioLog = path("audio.log");
    GameProcess::Result result =
        runScript(kHomeReady + kSoundSwitchTap + "dump -\n" + kSoundSwitchTap + "dump -\nquit\n", {"--audio-log", audioLog});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(audioCalls(readFile(audioLog), "volume"),
              (std::vector<std::string>{"volume effects 0.00", "volume music 0.00", "volume music 1.00",
                                        "volume effects 1.00"}));
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_FALSE(findType(dumps[0], "HomeScene")->operator[]("props")["soundOn"].boolean());
    EXPECT_TRUE(findType(dumps[1], "HomeScene")->operator[]("props")["soundOn"].boolean());
}

TEST_F(FrontEnd, EveryHomeBuildClearsTheFourPlayerFlag)
{
    engine::KeyValueStore store;
    auto isQuat = [&] {
        store.open(path("data"));
        return store.getBoolForKey("isQuat", false);
    };
    ASSERT_EQ(runScript(kHomeReady + kBubbleTaps[3] + "wait 1\nquit\n").status, 0);
    EXPECT_TRUE(isQuat());
    ASSERT_EQ(runScript("wait 1\nquit\n").status, 0);
    EXPECT_FALSE(isQuat());
}

TEST_F(FrontEnd, HomePicturesStayCachedOnceTheFadeHasEnded)
{
    GameProcess::Result result = runScript(kHomeReady + kBubbleTaps[0] + "wait 1.7\nquit\n");
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> log = linesOf(result.err);
    const std::vector<std::string> atHome = cachedBefore(log, "Home Scene onEnter");
    const std::vector<std::string> afterFade = cachedBefore(log, "Home Scene cleanup");
    ASSERT_FALSE(afterFade.empty());
    for (const char* picture : kHomePictures) {
        EXPECT_NE(std::find(atHome.begin(), atHome.end(), picture), atHome.end()) << picture;
        EXPECT_NE(std::find(afterFade.begin(), afterFade.end(), picture), afterFade.end()) << picture;
    }
}

// The next dump on the game's standard output; the game's own lines go to `printed`.
std::optional<JsonValue> nextDumpKeepingLines(GameProcess& game, std::vector<std::string>& printed)
{
    while (std::optional<std::string> line = game.readLine()) {
        if (!line->empty() && line->front() == '{') {
            return JsonValue::parse(*line);
        }
        printed.push_back(*line);
    }
    return std::nullopt;
}

// The command that touches the board's twin, or a wait while there is none to touch. A player who
// always finds the twin never runs out of time, so this one stops once it has cleared enough boards.
std::string touchTheTwin(const JsonValue& dump, int enough)
{
    const JsonValue& layer = (*findType(dump, "SingleLayer"))["props"];
    const double target = layer["targetId"].number();
    if (layer["stage"].number() >= enough) {
        return "wait 1\n";
    }
    if (layer["touchLocked"].boolean() || layer["advancing"].boolean() || target == 0) {
        return "wait 0.1\n";
    }
    std::vector<const JsonValue*> twins = BinaryTest::findNodes(dump, [&](const JsonValue& node) {
        return node["type"].string() == "SeaSprite" && node["props"]["id"].number() == target;
    });
    return twins.empty() ? "wait 0.1\n" : tapAtCentreOf(*twins.front()) + "wait 0.5\n";
}

// Plays the one-player game by touching each board's twin as soon as it shows.
TEST_F(FrontEnd, AFinishedOnePlayerGameShowsItsStageOnTheNextHomeMenu)
{
    GameProcess game(headless({"--script", "-"}), path("err.txt"));
    std::vector<std::string> printed;
    game.send(kHomeReady + kBubbleTaps[0] + "wait 1.7\n");

    const int enough = 7;
    std::optional<JsonValue> dump;
    for (int round = 0; round < 200; ++round) {
        game.send("dump -\n");
        dump = nextDumpKeepingLines(game, printed);
        ASSERT_TRUE(dump && findType(*dump, "SingleLayer")) << "the one-player game is not running";
        const JsonValue* clock = findType(*dump, "GameClock");
        if (clock != nullptr && (*clock)["props"]["ended"].boolean()) {
            break;
        }
        game.send(touchTheTwin(*dump, enough));
    }
    game.send("wait 2\ndump -\n");
    dump = nextDumpKeepingLines(game, printed);
    ASSERT_TRUE(dump);
    const JsonValue* resultPad = findType(*dump, "ScoreLabel");
    ASSERT_NE(resultPad, nullptr);
    const int stage = static_cast<int>((*resultPad)["props"]["score"].number());
    EXPECT_EQ(stage, enough);
    const JsonValue* next = firstOfType(*resultPad, "MenuItemImage");
    ASSERT_NE(next, nullptr);

    game.send(tapAtCentreOf(*next) + "wait 1\ndump -\nquit\n");
    dump = nextDumpKeepingLines(game, printed);
    ASSERT_TRUE(dump);
    EXPECT_TRUE(hasType(*dump, "HomeScene"));
    const std::string shown = std::to_string(stage) + "," + std::to_string(stage);
    EXPECT_EQ(padNumbers(*dump), shown);
    EXPECT_EQ(printed, (std::vector<std::string>{"0,0", shown}));
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace
