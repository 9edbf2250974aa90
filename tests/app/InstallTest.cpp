#include "BinaryTest.h"

#include <cstdlib>

namespace {

using Install = BinaryTest;

// The installed binary lives away from the build tree (in games/, as Debian keeps games) and must
// find the res/ installed beside it.
TEST_F(Install, InstalledBinaryFindsItsAssetsAndShipsItsDesktopEntry)
{
    std::string prefix = path("prefix");
    std::string command = "cmake --install '" TIDEPOOL_BINARY_DIR "' --prefix '" + prefix + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const char* file : {"share/applications/io.github.tidepoolpair.TidePoolPair.desktop",
                             "share/metainfo/io.github.tidepoolpair.TidePoolPair.metainfo.xml",
                             "share/icons/hicolor/16x16/apps/tidepoolpair.png",
                             "share/icons/hicolor/256x256/apps/tidepoolpair.png",
                             "share/icons/hicolor/scalable/apps/tidepoolpair.svg", "share/man/man6/tidepoolpair.6.gz",
                             "share/doc/tidepoolpair/copyright", "share/doc/tidepoolpair/changelog.gz"}) {
        EXPECT_TRUE(std::filesystem::exists(prefix + "/" + file)) << file;
    }
    // The menu entry starts the binary of this install by its full path.
    const std::string binary = prefix + "/games/tidepoolpair";
    EXPECT_NE(readFile(prefix + "/share/applications/io.github.tidepoolpair.TidePoolPair.desktop").find("\nExec=" + binary + "\n"),
              std::string::npos);

    std::vector<std::string> arguments = {"--headless", "--data-dir", path("data"), "--script", "-"};
    GameProcess game(arguments, path("stderr.txt"), binary);
    game.send("frames 1\ndump -\nquit\n");
    std::optional<JsonValue> dump = nextDump(game);
    EXPECT_EQ(game.wait(), 0);
    ASSERT_TRUE(dump);
    auto logos = findNodes(*dump, [](const JsonValue& node) { return node["image"].string() == "logobg.jpg"; });
    ASSERT_EQ(logos.size(), 1u) << readFile(path("stderr.txt"));
    EXPECT_GT((*logos[0])["size"].array()[0].number(), 0);
}

}  // namespace
