#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "PlatformTestSupport.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"

using engine::FileSystem;
using platformtest::LogCapture;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override { files->setResourceRoot(platformtest::fixtureRoot()); }

    // A file system of its own: no engine needed.
    FileSystem fileSystem;
    FileSystem* files = &fileSystem;
};

TEST_F(FileSystemTest, SearchPathsAreTriedInOrderThenTheRoot)
{
    files->addSearchPath("first");
    files->addSearchPath("second");
    EXPECT_EQ(files->getStringFromFile("same.txt"), "first\n");
    EXPECT_EQ(files->getStringFromFile("deeper.txt"), "only in second\n");
    EXPECT_EQ(files->getStringFromFile("rootonly.txt"), "root\n");
    EXPECT_EQ(files->getStringFromFile("nested/inner.txt"), "nested\n");
}

TEST_F(FileSystemTest, AppendedPathsKeepEarlierOnesFirstAndMayRepeat)
{
    files->addSearchPath("second");
    files->addSearchPath("first");
    files->addSearchPath("second");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"second", "first", "second"}));
    EXPECT_EQ(files->getStringFromFile("same.txt"), "second\n");
}

TEST_F(FileSystemTest, MissingFileIsEmptyWithoutFuss)
{
    files->addSearchPath("first");
    EXPECT_EQ(files->fullPathForFilename("nowhere.png"), "");
    EXPECT_FALSE(files->isFileExist("nowhere.png"));
    EXPECT_FALSE(files->getDataFromFile("nowhere.png").has_value());
    // A folder is not a file.
    EXPECT_FALSE(files->isFileExist("first"));
}

TEST_F(FileSystemTest, DataReadsEveryByte)
{
    const auto data = files->getDataFromFile("pictures/halves.png");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->size(), 84u);
    EXPECT_EQ((*data)[1], 'P');
}

TEST_F(FileSystemTest, NamesThatCouldLeaveTheAssetTreeAreRefusedWithALogLine)
{
    files->addSearchPath("first");
    const std::string refused[] = {
        "",
        "/etc/passwd",
        "../platform/rootonly.txt",
        "..",
        "first/../rootonly.txt",
        "nested/..",
        "..\\rootonly.txt",
        std::string("same.txt\0.png", 13),
        "\\server\\share.txt",
    };
    for (const std::string& name : refused) {
        LogCapture log;
        EXPECT_EQ(files->fullPathForFilename(name), "") << name;
        EXPECT_FALSE(files->getStringFromFile(name).has_value()) << name;
        EXPECT_TRUE(log.contains("FileSystem: refusing")) << name;
    }
}

TEST_F(FileSystemTest, DotsInsideANameAreFine)
{
    EXPECT_FALSE(FileSystem::isRefusedName("a..b.png"));
    EXPECT_FALSE(FileSystem::isRefusedName("...png"));
    EXPECT_FALSE(FileSystem::isRefusedName("./rootonly.txt"));
    EXPECT_EQ(files->getStringFromFile("./rootonly.txt"), "root\n");
}

TEST_F(FileSystemTest, SearchPathsOutsideTheRootAreRefused)
{
    LogCapture log;
    files->addSearchPath("/tmp");
    files->addSearchPath("../..");
    EXPECT_TRUE(files->getSearchPaths().empty());
    EXPECT_EQ(log.lines.size(), 2u);
}

// What is opened is checked, not the name: a FIFO, a device or a folder in a file's place (or one
// swapped in after the lookup) is refused at once and never read, and no file is read past the
// cap of its kind, however it grows.
TEST(CheckedRead, OnlyRegularFilesWithinTheirCapAreRead)
{
    char folder[] = "/tmp/tidepool-checked-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::filesystem::path root(folder);
    ASSERT_EQ(::mkfifo((root / "fifo.png").c_str(), 0600), 0);
    std::ofstream(root / "ten.txt") << "0123456789";
    struct Case {
        std::string path;
        std::size_t cap;
        const char* failure;
    };
    const Case cases[] = {
        {(root / "fifo.png").string(), 100, "not a regular file"},
        {"/dev/zero", 100, "not a regular file"},
        {root.string(), 100, "not a regular file"},
        {(root / "ten.txt").string(), 9, "1 MB, more than the 1 MB a file of its kind may hold"},
        {(root / "missing.txt").string(), 100, "No such file or directory"},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path);
        std::string failure;
        EXPECT_FALSE(FileSystem::readRegularFile(entry.path, entry.cap, failure).has_value());
        EXPECT_EQ(failure, entry.failure);
    }
    std::string failure;
    EXPECT_EQ(FileSystem::readRegularFile((root / "ten.txt").string(), 10, failure), "0123456789");
    std::filesystem::remove_all(root);
}

TEST_F(FileSystemTest, AFileFoundButNotReadableIsNamedOnceWithItsReason)
{
    char folder[] = "/tmp/tidepool-checked-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    files->setResourceRoot(folder);
    std::ofstream(std::filesystem::path(folder) / "big.png") << std::string(100, 'x');
    std::string failure;
    EXPECT_FALSE(files->getDataFromFile("big.png", 99, failure).has_value());
    EXPECT_NE(failure.find("more than"), std::string::npos) << failure;
    EXPECT_FALSE(files->getDataFromFile("none.png", 99, failure).has_value());
    EXPECT_EQ(failure, "not found");
    std::filesystem::remove_all(folder);
}

}  // namespace
