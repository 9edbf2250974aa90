#include "BinaryTest.h"

#include <cstdlib>

namespace {

using CommandLine = BinaryTest;

TEST_F(CommandLine, HelpPrintsUsageAndSucceeds)
{
    GameProcess::Result result = GameProcess::run({"--help"});
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(result.out.find("usage: tidepoolpair"), std::string::npos);
    EXPECT_NE(result.out.find("tap X Y"), std::string::npos);
}

// A bad start says why and fails; the terminal gets that one line, the log file the rest.
TEST_F(CommandLine, AWindowWithoutADisplaySaysSoAndFails)
{
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    GameProcess::Result result = GameProcess::run({"--data-dir", path("data")});
    EXPECT_EQ(result.status, 1);
    ASSERT_EQ(linesOf(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find("cannot open a window"), std::string::npos) << result.err;
    EXPECT_NE(readFile(path("data/tidepoolpair.log")).find("windowed run"), std::string::npos);
}

struct BadCommandLine {
    std::vector<std::string> arguments;
    std::string named;
};

void PrintTo(const BadCommandLine& bad, std::ostream* out)
{
    for (const std::string& argument : bad.arguments) {
        *out << argument << ' ';
    }
}

class RefusedCommandLine : public BinaryTest, public ::testing::WithParamInterface<BadCommandLine> {};

TEST_P(RefusedCommandLine, ExitsWithStatusTwoAndOneLine)
{
    GameProcess::Result result = GameProcess::run(GetParam().arguments);
    EXPECT_EQ(result.status, 2);
    ASSERT_EQ(linesOf(result.err).size(), 1u) << result.err;
    EXPECT_NE(result.err.find(GetParam().named), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(Arguments, RefusedCommandLine,
                         ::testing::Values(BadCommandLine{{"--fly"}, "--fly"},
                                           BadCommandLine{{"--window", "800"}, "--window"},
                                           BadCommandLine{{"--window", "0x600"}, "--window"},
                                           BadCommandLine{{"--seed", "-1"}, "--seed"},
                                           BadCommandLine{{"--headless", "--script"}, "--script needs a value"},
                                           BadCommandLine{{"--headless"}, "needs --script"},
                                           BadCommandLine{{"--headless", "--script", "/nonexistent/s.txt"},
                                                          "/nonexistent/s.txt"},
                                           BadCommandLine{{"--headless", "--script", "-", "--res", "/nonexistent"},
                                                          "/nonexistent"}));

struct BadLine {
    std::string line;
    std::string reason;
};

// By what it must say: some lines hold bytes no terminal should be sent.
void PrintTo(const BadLine& bad, std::ostream* out)
{
    *out << bad.reason;
}

class RefusedScriptLine : public BinaryTest, public ::testing::WithParamInterface<BadLine> {};

// What came before the bad line has run; nothing after it does.
TEST_P(RefusedScriptLine, StopsAtItsLineNumberWithStatusTwo)
{
    GameProcess::Result result = runScript("frames 1\n# a comment\n\ndump -\n" + GetParam().line + "\ndump -\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.err.find("script line 5: " + GetParam().reason), std::string::npos) << result.err;
    EXPECT_EQ(dumpsIn(result.out).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Lines, RefusedScriptLine,
                         ::testing::Values(BadLine{"jump 1 2", "unknown command 'jump'"},
                                           BadLine{"wait -1", "expected 'wait SECONDS'"},
                                           BadLine{"wait soon", "expected 'wait SECONDS'"},
                                           BadLine{"wait nan", "expected 'wait SECONDS'"},
                                           BadLine{"frames 1.5", "expected 'frames N'"},
                                           BadLine{"tap 10", "expected 'tap X Y'"},
                                           BadLine{"down -1 5 5", "expected 'down ID X Y'"},
                                           BadLine{"up 0 5 5 5", "expected 'up ID X Y'"},
                                           BadLine{"dump", "expected 'dump FILE|-'"},
                                           BadLine{"background now", "expected 'background'"},
                                           BadLine{"screenshot /nonexistent/shot.png", "cannot write the screenshot"},
                                           BadLine{"jump\x1b[2J 1", "control character 0x1b at column 5"},
                                           BadLine{std::string("screenshot /tmp/a\0b.png", 23), "control character 0x00 at column 18"},
                                           BadLine{"  dump /tmp/x\x07", "control character 0x07 at column 14"},
                                           BadLine{std::string(5000, 'w'), "longer than 4096 bytes"}));

}  // namespace
