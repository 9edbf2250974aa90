#include "game/common/LateFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"

namespace {

class LateFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file : {"res/a.png", "res/home/b.png", "res/home/deep/c.png"}) {
            std::filesystem::create_directories((root_ / file).parent_path());
            std::ofstream(root_ / file) << "x";
        }
        context_.files().setResourceRoot(root_.string());
        context_.files().addSearchPath("res");
        context_.files().addSearchPath("res/home");
    }

    void TearDown() override { std::filesystem::remove_all(root_); }

    const std::filesystem::path root_ =
        std::filesystem::temp_directory_path() / ("late-files-" + std::to_string(::getpid()));
    engine::EngineContext context_{engine::Size(800.0f, 1280.0f)};
    LateFiles late_{context_.files()};
};

// While files are expected later, a name is "not here yet" exactly when the file system would not
// find it through its search folders; once they came, nothing is held back.
TEST_F(LateFilesTest, NotHereYetAgreesWithTheFileSystemUntilTheFilesCome)
{
    late_.expect(true);
    for (const char* name : {"a.png", "b.png", "deep/c.png", "home/b.png", "late.png", "home/late.png", "../res/a.png",
                             "res", "home"}) {
        EXPECT_EQ(late_.notHereYet(name), !context_.files().isFileExist(name)) << name;
    }
    EXPECT_TRUE(late_.notHereYet("late.png"));
    late_.expect(false);
    EXPECT_FALSE(late_.notHereYet("late.png"));
}

}  // namespace
