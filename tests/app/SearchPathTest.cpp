#include "BinaryTest.h"

#include <algorithm>

namespace {

const std::vector<std::string> kFolders = {"res",      "res/fishes", "res/sound", "res/home",
                                           "res/game", "res/number", "res/win",   "res/pause"};

// The splash shows "logobg.jpg" at its own size, so its dump tells which copy was found.
class SearchPath : public BinaryTest, public ::testing::WithParamInterface<std::size_t> {
protected:
    void placeLogo(const std::string& folder, bool readable)
    {
        std::filesystem::path target = std::filesystem::path(path("root")) / folder;
        std::filesystem::create_directories(target);
        if (readable) {
            std::filesystem::copy_file(TIDEPOOL_SOURCE_DIR "/tests/fixtures/content/creature120x90.png",
                                       target / "logobg.jpg");
        } else {
            std::ofstream(target / "logobg.jpg") << "not a picture";
        }
    }
};

// A readable logo in one folder and unreadable ones in every later folder: the logo shows only
// if that folder is searched, and before all the later ones.
TEST_P(SearchPath, FolderComesBeforeEveryLaterOne)
{
    std::size_t position = GetParam();
    placeLogo(kFolders[position], true);
    for (std::size_t later = position + 1; later < kFolders.size(); ++later) {
        placeLogo(kFolders[later], false);
    }
    GameProcess::Result result = runScript("frames 1\ndump -\n", {"--res", path("root")});
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<JsonValue> dumps = dumpsIn(result.out);
    ASSERT_EQ(dumps.size(), 1u);
    auto logos = findNodes(dumps[0], [](const JsonValue& node) { return node["image"].string() == "logobg.jpg"; });
    ASSERT_EQ(logos.size(), 1u) << "searched in the wrong order, or not at all: " << kFolders[position];
    EXPECT_EQ((*logos[0])["size"].array()[0].number(), 120);
    EXPECT_EQ((*logos[0])["size"].array()[1].number(), 90);
}

INSTANTIATE_TEST_SUITE_P(Folders, SearchPath, ::testing::Range<std::size_t>(0, kFolders.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = kFolders[info.param];
                             std::replace(name.begin(), name.end(), '/', '_');
                             return name;
                         });

}  // namespace
