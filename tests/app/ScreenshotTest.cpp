/*
 * Takes a screenshot in a headless run and checks from the file's first bytes that it is a PNG of
 * the expected size. No image library is involved, so the pixels themselves are not checked.
 */
#include "BinaryTest.h"

namespace {

struct PngSize {
    bool isPng = false;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

PngSize readPngHeader(const std::string& bytes)
{
    const std::string signature = "\x89PNG\r\n\x1a\n";
    PngSize size;
    // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of "IHDR",
    // then 4 each for width and height.
    if (bytes.size() < 24 || bytes.compare(0, signature.size(), signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return size;
    }
    auto bigEndian = [&bytes](std::size_t at) {
        std::uint32_t value = 0;
        for (std::size_t index = at; index < at + 4; ++index) {
            // The cast stops bytes above 127 from turning negative: 450 is stored as 00 00 01 C2,
            // and C2 must add 194.
            value = (value << 8) | static_cast<unsigned char>(bytes[index]);
        }
        return value;
    };
    return {true, bigEndian(16), bigEndian(20)};
}

struct Frame {
    std::vector<std::string> arguments;
    std::uint32_t width;
    std::uint32_t height;
};

// gtest finds this by name and prints a frame as, say, 450x800.
void PrintTo(const Frame& frame, std::ostream* out)
{
    *out << frame.width << 'x' << frame.height;
}

class Screenshot : public BinaryTest, public ::testing::WithParamInterface<Frame> {};

TEST_P(Screenshot, IsAPngOfTheFrameSize)
{
    GameProcess::Result result = runScript("frames 2\nscreenshot " + path("shot.png") + "\n", GetParam().arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    PngSize png = readPngHeader(readFile(path("shot.png")));
    EXPECT_TRUE(png.isPng);
    EXPECT_EQ(png.width, GetParam().width);
    EXPECT_EQ(png.height, GetParam().height);
}

// Headless, the frame is the design size unless --window asks for another.
INSTANTIATE_TEST_SUITE_P(Frames, Screenshot,
                         ::testing::Values(Frame{{}, 800, 1280}, Frame{{"--window", "450x800"}, 450, 800}));

}  // namespace
