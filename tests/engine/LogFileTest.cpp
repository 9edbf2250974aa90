#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/LogFile.h"

using engine::Log;
using engine::LogFile;

namespace {

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("logfile-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::vector<std::string> linesOf(const std::filesystem::path& path)
    {
        std::ifstream file(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::filesystem::path logPath() const { return folder / "game.log"; }

    std::filesystem::path folder;
};

TEST_F(LogFileTest, EveryLineCarriesItsTimeAndLevelAndAppendsToTheLastRun)
{
    {
        LogFile log(logPath());
        ASSERT_TRUE(log.open());
        log.append(Log::Level::Info, "Home Scene onEnter");
    }
    LogFile log(logPath());
    ASSERT_TRUE(log.open());
    log.append(Log::Level::Warning, "TextureCache: missing picture a.png");
    // A listing of several lines keeps the prefix on each, so every file line can be read alone.
    log.append(Log::Level::Info, "\"a.png\" 2 x 2\nTextureCache: 1 textures");

    std::vector<std::string> lines = linesOf(logPath());
    ASSERT_EQ(lines.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"info", "Home Scene onEnter"},
        {"warning", "TextureCache: missing picture a.png"},
        {"info", "\"a.png\" 2 x 2"},
        {"info", "TextureCache: 1 textures"},
    };
    for (std::size_t index = 0; index < lines.size(); ++index) {
        // "YYYY-MM-DD HH:MM:SS level text"
        ASSERT_GT(lines[index].size(), 20u);
        EXPECT_EQ(lines[index][4], '-');
        EXPECT_EQ(lines[index][13], ':');
        EXPECT_EQ(lines[index].substr(20), expected[index].first + " " + expected[index].second);
    }
}

TEST_F(LogFileTest, AFullFileBecomesThePreviousOneAndTheLogNeverPassesTwiceItsLimit)
{
    constexpr std::uintmax_t kLimit = 1000;
    LogFile log(logPath(), kLimit);
    ASSERT_TRUE(log.open());
    for (int line = 0; line < 500; ++line) {
        log.append(Log::Level::Info, "line " + std::to_string(line));
    }
    ASSERT_TRUE(std::filesystem::exists(log.previousPath()));
    EXPECT_LT(std::filesystem::file_size(logPath()), kLimit);
    EXPECT_LT(std::filesystem::file_size(log.previousPath()), kLimit + 100);
    std::vector<std::string> current = linesOf(logPath());
    ASSERT_FALSE(current.empty());
    EXPECT_NE(current.back().find("line 499"), std::string::npos);
    // Nothing but the log and the one before it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

TEST_F(LogFileTest, AFileLeftAtItsLimitIsSetAsideWhenTheNextRunOpens)
{
    {
        std::ofstream old(logPath());
        old << std::string(2000, 'x') << "\n";
    }
    LogFile log(logPath(), 1000);
    ASSERT_TRUE(log.open());
    log.append(Log::Level::Info, "fresh");
    EXPECT_EQ(std::filesystem::file_size(log.previousPath()), 2001u);
    ASSERT_EQ(linesOf(logPath()).size(), 1u);
}

TEST_F(LogFileTest, AFolderThatCannotBeWrittenRefusesAndAppendsNothing)
{
    std::filesystem::path blocker = folder / "not-a-folder";
    std::ofstream(blocker) << "file";
    LogFile log(blocker / "game.log");
    EXPECT_FALSE(log.open());
    log.append(Log::Level::Warning, "lost");
    EXPECT_FALSE(log.isOpen());
}

// A link in the log's place would put the log (and its growth) in any file the player can write; a
// FIFO would hold the launch until something read it.
TEST_F(LogFileTest, ALinkOrAFifoInTheLogsPlaceIsRefusedAtOnce)
{
    const std::filesystem::path elsewhere = folder / "elsewhere.txt";
    std::ofstream(elsewhere) << "kept\n";
    std::filesystem::create_symlink(elsewhere, logPath());
    {
        LogFile log(logPath());
        EXPECT_FALSE(log.open());
        log.append(Log::Level::Info, "lost");
    }
    EXPECT_EQ(linesOf(elsewhere), std::vector<std::string>{"kept"});
    std::filesystem::remove(logPath());
    ASSERT_EQ(::mkfifo(logPath().c_str(), 0600), 0);
    LogFile log(logPath());
    EXPECT_FALSE(log.open());
}

// The file is set aside before a line would take it past its limit, not after.
TEST_F(LogFileTest, ALineThatWouldPassTheLimitGoesToAFreshFile)
{
    constexpr std::uintmax_t kLimit = 200;
    LogFile log(logPath(), kLimit);
    ASSERT_TRUE(log.open());
    for (int line = 0; line < 40; ++line) {
        log.append(Log::Level::Info, std::string(static_cast<std::size_t>(line * 3 % 70), 'y'));
        EXPECT_LE(std::filesystem::file_size(logPath()), kLimit);
        if (std::filesystem::exists(log.previousPath())) {
            EXPECT_LE(std::filesystem::file_size(log.previousPath()), kLimit);
        }
    }
}

TEST(LogLevels, APlainSinkHearsEveryLevelAndALevelSinkTellsThemApart)
{
    std::vector<std::string> plain;
    Log::setSink([&plain](const std::string& line) { plain.push_back(line); });
    Log::info("start tick");
    Log::write("FileSystem: cannot read %s", "x.png");
    Log::setSink({});
    EXPECT_EQ(plain, (std::vector<std::string>{"start tick", "FileSystem: cannot read x.png"}));

    std::vector<std::pair<Log::Level, std::string>> leveled;
    Log::setLevelSink([&leveled](Log::Level level, const std::string& line) { leveled.emplace_back(level, line); });
    Log::info("line:%d", 3);
    Log::writeLine("Director: refused\n");
    Log::setLevelSink({});
    ASSERT_EQ(leveled.size(), 2u);
    EXPECT_EQ(leveled[0], std::make_pair(Log::Level::Info, std::string("line:3")));
    EXPECT_EQ(leveled[1], std::make_pair(Log::Level::Warning, std::string("Director: refused")));
}

}  // namespace
