#include "BinaryTest.h"

namespace {

using Dump = BinaryTest;

const std::vector<std::string> kTopKeys = {"time", "frame", "size", "scene"};
const std::vector<std::string> kNodeKeys = {"type",    "tag",     "z",       "pos",   "anchor", "size",
                                            "scale",   "rotation", "opacity", "color", "visible", "running",
                                            "actions", "image",   "box",     "props", "children"};

void expectNodeShape(const JsonValue& node)
{
    ASSERT_EQ(node.keys(), kNodeKeys);
    EXPECT_FALSE(node["type"].string().empty());
    EXPECT_EQ(node["pos"].array().size(), 2u);
    EXPECT_EQ(node["color"].array().size(), 3u);
    EXPECT_EQ(node["box"].array().size(), 4u);
    EXPECT_TRUE(node["props"].isObject());
    for (const JsonValue& child : node["children"].array()) {
        expectNodeShape(child);
    }
}

TEST_F(Dump, IsOneJsonLineWithEveryFieldInOrder)
{
    GameProcess::Result result = runScript("frames 30\ndump -\nquit\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 1u);
    const JsonValue& dump = dumps.front();
    EXPECT_EQ(dump.keys(), kTopKeys);
    EXPECT_DOUBLE_EQ(dump["time"].number(), 0.5);
    EXPECT_EQ(dump["frame"].number(), 30);
    EXPECT_EQ(dump["size"].array()[0].number(), 800);
    EXPECT_EQ(dump["size"].array()[1].number(), 1280);
    ASSERT_TRUE(dump["scene"].isObject());
    EXPECT_TRUE(dump["scene"]["running"].boolean());
    expectNodeShape(dump["scene"]);
}

TEST_F(Dump, DesignHeightFollowsTheFrameAspect)
{
    GameProcess::Result result = runScript("dump -\n", {"--window", "600x800"});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["size"].array()[0].number(), 800);
    EXPECT_DOUBLE_EQ(dumps[0]["size"].array()[1].number(), 1066.667);
}

// The one-player bubble starts a game; the later taps land wherever the seeded boards put things.
// The same input and seed give the same bytes; another seed deals other boards.
TEST_F(Dump, ReplayedScriptGivesTheSameDumps)
{
    std::string script = "wait 1\ntap 406 612\nwait 3.5\n";
    for (int round = 0; round < 8; ++round) {
        script += "tap " + std::to_string(100 + 80 * round) + " " + std::to_string(200 + 110 * round) +
                  "\nwait 0.5\ndump -\n";
    }
    script += "dump " + path("last.json") + "\n";
    auto replay = [&](const std::string& seed) {
        std::filesystem::remove_all(path("data"));
        GameProcess::Result result = runScript(script, {"--seed", seed});
        EXPECT_EQ(result.status, 0) << result.err;
        return std::make_pair(result.out, readFile(path("last.json")));
    };
    auto first = replay("7");
    auto second = replay("7");
    auto otherSeed = replay("8");

    std::vector<JsonValue> dumps = dumpsIn(first.first);
    ASSERT_EQ(dumps.size(), 8u);
    EXPECT_FALSE(findNodes(dumps.back(), [](const JsonValue& node) { return node["type"].string() == "SeaSprite"; })
                     .empty())
        << "the one-player game did not start";
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(linesOf(first.second).size(), 1u);
    EXPECT_EQ(first.second, second.second);
    EXPECT_NE(first.first, otherSeed.first);
}

// The home menu fades into a game for 1 s from 0.6 s after the bubble press; in the middle of it
// both scenes are in the tree, the outgoing one first.
TEST_F(Dump, FadeShowsTheOutgoingAndIncomingScenes)
{
    GameProcess::Result result = runScript("wait 1\ntap 406 612\nwait 1\ndump -\nwait 1\ndump -\n");
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 2u);
    auto typed = [](const std::string& type) {
        return [type](const JsonValue& node) { return node["type"].string() == type; };
    };

    const JsonValue& fade = dumps[0]["scene"];
    EXPECT_EQ(fade["type"].string(), "FadeTransition");
    expectNodeShape(fade);
    const JsonValue::Array& scenes = fade["children"].array();
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(findNodes(scenes[0], typed("HomeScene")).size(), 1u);
    EXPECT_TRUE(findNodes(scenes[0], typed("SingleLayer")).empty());
    EXPECT_EQ(findNodes(scenes[1], typed("SingleLayer")).size(), 1u);
    EXPECT_TRUE(scenes[1]["running"].boolean());

    const JsonValue& game = dumps[1]["scene"];
    EXPECT_EQ(game["type"].string(), "GameScene");
    EXPECT_TRUE(findNodes(game, typed("FadeTransition")).empty());
    EXPECT_TRUE(findNodes(game, typed("HomeScene")).empty());
}

// The reader sees each dump before it writes the next line.
TEST_F(Dump, StandardInputDrivesTheGameLineByLine)
{
    std::vector<std::string> arguments = headless({"--script", "-"});
    GameProcess game(arguments, path("stderr.txt"));
    game.send("frames 1\ndump -\n");
    std::optional<JsonValue> first = nextDump(game);
    ASSERT_TRUE(first);
    EXPECT_EQ((*first)["frame"].number(), 1);

    game.send("frames 2\ndump -\n");
    std::optional<JsonValue> second = nextDump(game);
    ASSERT_TRUE(second);
    EXPECT_EQ((*second)["frame"].number(), 3);

    game.send("quit\n");
    EXPECT_EQ(game.wait(), 0);
}

}  // namespace
