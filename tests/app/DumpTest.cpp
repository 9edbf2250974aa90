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

// Taps land wherever the board happens to be; the point is that the same input and seed give the
// same bytes.
TEST_F(Dump, ReplayedScriptGivesTheSameDumps)
{
    std::string script;
    for (int round = 0; round < 6; ++round) {
        script += "wait 0.7\ntap " + std::to_string(120 + 100 * round) + " " + std::to_string(300 + 90 * round) +
                  "\ndump -\n";
    }
    script += "wait 5\ndump " + path("last.json") + "\n";
    GameProcess::Result first = runScript(script);
    std::string firstFile = readFile(path("last.json"));
    std::filesystem::remove_all(path("data"));
    GameProcess::Result second = runScript(script);
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(dumpsIn(first.out).size(), 6u);
    EXPECT_EQ(first.out, second.out);
    EXPECT_EQ(linesOf(firstFile).size(), 1u);
    EXPECT_EQ(firstFile, readFile(path("last.json")));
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
