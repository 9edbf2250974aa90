/*
 * Plays the two-, three- and four-player games from launch to a winner by sending script lines to
 * a headless game process and reading back the JSON dumps it answers with. Each step works the
 * same way: send, dump, search the scene tree by node type, and turn a node's box into the next
 * tap. The parameterised test runs once per row of the mode table, which holds what differs
 * between the games. The searches return pointers into a dump, so that dump has to stay alive
 * while they are used.
 */
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "BinaryTest.h"

namespace {

// After the home bubbles have popped up.
const std::string kHomeReady = "wait 2.5\n";
// The bubble's 0.6 s, the 1.0 s fade and a little more.
const std::string kIntoTheGame = "wait 1.7\n";

struct Box {
    double x;
    double y;
    double width;
    double height;

    // Edges count as inside, so a point on the border shared by two boxes lies in both.
    bool contains(double px, double py) const { return px >= x && px <= x + width && py >= y && py <= y + height; }
};

// Expects "box" to hold x, y, width and height in that order. The result is a copy and may outlive
// the dump.
Box boxOf(const JsonValue& node)
{
    const JsonValue::Array& box = node["box"].array();
    return {box[0].number(), box[1].number(), box[2].number(), box[3].number()};
}

// Every node of the type under `node` (a dump's scene or any node in it), in tree order.
std::vector<const JsonValue*> allOfType(const JsonValue& node, const std::string& type)
{
    std::vector<const JsonValue*> found;
    BinaryTest::collect(node, [&](const JsonValue& each) { return each["type"].string() == type; }, found);
    return found;
}

// Takes the first match in tree order, or null when there is none; a null result is how the tests
// see that a layer or pad is absent.
const JsonValue* findType(const JsonValue& node, const std::string& type)
{
    std::vector<const JsonValue*> found = allOfType(node, type);
    return found.empty() ? nullptr : found.front();
}

// std::to_string writes six decimals, so 400 and 640 give "tap 400.000000 640.000000". The closing
// newline lets further commands be appended directly.
std::string tapAt(double x, double y)
{
    return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// A mode as the home menu starts it, and the player whose corner the script plays.
struct Mode {
    // Also becomes the suffix of the test's name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::string bubbleTap;
    const char* layerType;
    bool fourPlayers;
    // How many score labels the layer must show, one per player.
    std::size_t counters;
    // The region a point lies in, for the window height H; 0 for none.
    std::function<int(double x, double y, double h)> regionOf;
    // The region number, as regionOf returns it, in which the script makes its touches.
    int winner;
    double padRestX;
    // Resting height from the bottom: factor of H plus offset.
    double padRestFactor;
    // With H = 1280, a factor of 1 and an offset of -386 put the pad at 894; a factor of 0 and an
    // offset of 386 keep it at 386 for every H.
    double padRestOffset;
};

// Has no neutral line: a point exactly at half height belongs to region 2.
int halfOf(double, double y, double h)
{
    return y > h / 2.0 ? 1 : 2;
}

// Regions run 1 top left, 2 bottom left, 3 bottom right, 4 top right, with y measured upwards. A
// point exactly on a dividing line belongs to nobody. With h = 1280, (600, 894) gives 4 and (600,
// 386) gives 3.
int quadrantOf(double x, double y, double h)
{
    if (x == 400.0 || y == h / 2.0) {
        return 0;
    }
    if (y > h / 2.0) {
        return x < 400.0 ? 1 : 4;
    }
    return x < 400.0 ? 2 : 3;
}

// The last two rows share a layer type and differ in the fourPlayers flag. Their winners sit in
// the lower and the upper right corner, so the pad is checked at 386 from the bottom in one and
// 386 from the top in the other.
const Mode kModes[] = {
    {"Duel", "tap 194 402\n", "DoubleLayer", false, 2, halfOf, 2, 403.0, 0.0, 386.0},
    {"ThreePlayers", "tap 412 344\n", "TripleLayer", false, 3, quadrantOf, 3, 600.0, 0.0, 386.0},
    {"FourPlayers", "tap 616 402\n", "TripleLayer", true, 4, quadrantOf, 4, 600.0, 1.0, -386.0},
};

class MultiGameBase : public BinaryTest {
protected:
    // The scene of a fresh dump.
    static JsonValue dumpNow(GameProcess& game, double* height = nullptr)
    {
        game.send("dump -\n");
        std::optional<JsonValue> dump = nextDump(game);
        EXPECT_TRUE(dump);
        // A missing dump is recorded as a failure and an empty value returned, because gtest's
        // ASSERT macros cannot be used in a function that returns a value. The caller's height is
        // then left as it was.
        if (!dump) {
            return JsonValue{};
        }
        if (height != nullptr) {
            *height = (*dump)["size"].array()[1].number();
        }
        return (*dump)["scene"];
    }
};

class MultiGame : public MultiGameBase, public ::testing::WithParamInterface<Mode> {
protected:
    // A point on the winner's twin copy that no other creature covers, or nothing while no board takes touches.
    std::optional<std::string> touchForWinner(const JsonValue& dump, double h) const
    {
        const Mode& mode = GetParam();
        const JsonValue* layer = findType(dump, mode.layerType);
        if (layer == nullptr) {
            return std::nullopt;
        }
        const JsonValue& props = (*layer)["props"];
        // While the board is changing or locked a touch would be wasted, so the caller gets
        // nothing and polls again.
        if (props["advancing"].boolean() || props["touchLocked"].boolean() || !props["touchEnabled"].boolean()) {
            return std::nullopt;
        }
        const std::vector<const JsonValue*> creatures = allOfType(dump, "SeaSprite");
        for (const JsonValue* creature : creatures) {
            // Both twins carry the target id; the region test below picks the one that lies on the
            // winner's side.
            if ((*creature)["props"]["id"].number() != props["targetId"].number()) {
                continue;
            }
            const Box box = boxOf(*creature);
            // Tries a 7 by 7 grid of inner points at eighths of the box: for x = 100 and width =
            // 80 they run from 110 to 170. The edges are left out, and the first free point wins.
            for (int i = 1; i < 8; ++i) {
                for (int j = 1; j < 8; ++j) {
                    const double x = box.x + box.width * i / 8.0;
                    const double y = box.y + box.height * j / 8.0;
                    // Compares by address, so only the creature itself is skipped and its twin
                    // still counts as cover.
                    const bool covered = std::any_of(creatures.begin(), creatures.end(), [&](const JsonValue* other) {
                        return other != creature && boxOf(*other).contains(x, y);
                    });
                    if (!covered && mode.regionOf(x, y, h) == mode.winner) {
                        return tapAt(x, y);
                    }
                }
            }
        }
        return std::nullopt;
    }

    // Touches the winner's twin board after board; returns the dump that shows the winner pad.
    std::optional<JsonValue> playToTheEnd(GameProcess& game)
    {
        // The limit turns a game that never ends into a failed test instead of a hang.
        for (int attempt = 0; attempt < 200; ++attempt) {
            double h = 0.0;
            JsonValue dump = dumpNow(game, &h);
            if (findType(dump, "WinnerPad") != nullptr) {
                return dump;
            }
            const std::optional<std::string> touch = touchForWinner(dump, h);
            // After a touch the longer wait gives the board time to react; without one, a short
            // wait keeps the polling tight. The next round takes a fresh dump, so no touch relies
            // on an old board.
            game.send(touch ? *touch + "wait 0.6\n" : "wait 0.1\n");
        }
        return std::nullopt;
    }

    static std::vector<double> scores(const JsonValue& dump)
    {
        std::vector<double> points;
        for (const JsonValue* counter : allOfType(dump, "MultiScoreLabel")) {
            points.push_back((*counter)["props"]["score"].number());
        }
        return points;
    }
};

// From launch: the home bubble starts the mode, the script plays one player to 10, the winner pad
// comes to rest towards them, and its button starts the same mode afresh.
TEST_P(MultiGame, PlayedToAWinnerAndRestarted)
{
    const Mode& mode = GetParam();
    GameProcess game(headless({"--script", "-", "--audio-log", path("audio.log")}), path("err.txt"));
    game.send(kHomeReady + mode.bubbleTap + kIntoTheGame);

    JsonValue start = dumpNow(game);
    const JsonValue* layer = findType(start, mode.layerType);
    ASSERT_NE(layer, nullptr) << mode.name;
    // The three- and four-player games use the same layer type, so only this flag shows that the
    // right bubble was hit.
    if (std::string(mode.layerType) == "TripleLayer") {
        EXPECT_EQ((*layer)["props"]["fourPlayers"].boolean(), mode.fourPlayers);
    }
    EXPECT_EQ(scores(start), std::vector<double>(mode.counters, 0.0));

    const std::optional<JsonValue> won = playToTheEnd(game);
    ASSERT_TRUE(won) << "no winner";
    // The loop returns as soon as the pad exists, when it may still be moving; its position is
    // compared only after this wait.
    game.send("wait 1.1\n");
    double h = 0.0;
    JsonValue resting = dumpNow(game, &h);
    const JsonValue* pad = findType(resting, "WinnerPad");
    ASSERT_NE(pad, nullptr);
    EXPECT_NEAR((*pad)["pos"].array()[0].number(), mode.padRestX, 0.01);
    EXPECT_NEAR((*pad)["pos"].array()[1].number(), mode.padRestFactor * h + mode.padRestOffset, 0.01);
    std::vector<double> final = scores(resting);
    // Exactly one player may stand at 10, whichever label in tree order is theirs.
    EXPECT_EQ(std::count(final.begin(), final.end(), 10.0), 1);
    EXPECT_TRUE(allOfType(resting, "SeaSprite").empty());

    const JsonValue* button = findType(*pad, "MenuItemImage");
    ASSERT_NE(button, nullptr);
    const Box box = boxOf(*button);
    game.send(tapAt(box.x + box.width / 2.0, box.y + box.height / 2.0) + "wait 3\n");
    JsonValue fresh = dumpNow(game);
    EXPECT_EQ(findType(fresh, "WinnerPad"), nullptr);
    // One layer and no more: the finished game must be gone, not lying under the new one.
    ASSERT_EQ(allOfType(fresh, mode.layerType).size(), 1u);
    const JsonValue& props = (*findType(fresh, mode.layerType))["props"];
    EXPECT_EQ(props["stage"].number(), 0);
    EXPECT_EQ(props["fourPlayers"].boolean(), mode.fourPlayers);
    EXPECT_EQ(scores(fresh), std::vector<double>(mode.counters, 0.0));
    EXPECT_FALSE(allOfType(fresh, "SeaSprite").empty());

    game.send("quit\n");
    EXPECT_EQ(game.wait(), 0);
}

INSTANTIATE_TEST_SUITE_P(EachMode, MultiGame, ::testing::ValuesIn(kModes),
                         [](const ::testing::TestParamInfo<Mode>& info) { return std::string(info.param.name); });

using MultiGamePause = MultiGameBase;

// Opens the pause pad in a running two-player game and leaves through its second button; the game
// layer must then be gone and the home scene back.
TEST_F(MultiGamePause, HomeButtonOfThePausePadGoesHome)
{
    GameProcess game(headless({"--script", "-"}), path("err.txt"));
    game.send(kHomeReady + kModes[0].bubbleTap + kIntoTheGame);
    double h = 0.0;
    // Only the height is needed here, to find the middle of the window.
    dumpNow(game, &h);
    game.send(tapAt(400.0, h / 2.0) + "wait 0.6\n");
    JsonValue paused = dumpNow(game);
    EXPECT_TRUE((*findType(paused, "DoubleLayer"))["props"]["touchLocked"].boolean());
    const JsonValue* pad = findType(paused, "PausePad");
    ASSERT_NE(pad, nullptr);
    // Being in the tree does not mean being shown, so visibility is checked separately.
    ASSERT_TRUE((*pad)["visible"].boolean());
    std::vector<const JsonValue*> buttons = allOfType(*pad, "MenuItemImage");
    // Has to be fatal, since the next line reads the second button.
    ASSERT_EQ(buttons.size(), 2u);
    const Box home = boxOf(*buttons[1]);

    game.send(tapAt(home.x + home.width / 2.0, home.y + home.height / 2.0) + "wait 0.5\n");
    JsonValue left = dumpNow(game);
    EXPECT_NE(findType(left, "HomeScene"), nullptr);
    EXPECT_EQ(findType(left, "DoubleLayer"), nullptr);
    game.send("quit\n");
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace
