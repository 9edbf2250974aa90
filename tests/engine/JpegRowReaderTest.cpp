#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/JpegRowReader.h"
#include "engine/platform/PictureShrinker.h"

using engine::JpegRowReader;

namespace {

std::vector<unsigned char> fileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::filesystem::path sourceFile(const char* path)
{
    return std::filesystem::path(TIDEPOOL_SOURCE_DIR) / path;
}

// The whole picture decoded by SDL_image, then shrunk: what the game did before rows came one by one.
std::vector<std::uint32_t> shrunkWhole(const std::vector<unsigned char>& bytes, int width, int height)
{
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* whole = IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!whole) {
        return {};
    }
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    engine::PictureShrinker(whole, width, height).writeRows(0, height, pixels.data());
    SDL_FreeSurface(whole);
    return pixels;
}

std::vector<std::uint32_t> shrunkByRows(const std::vector<unsigned char>& bytes, int sourceWidth, int sourceHeight,
                                        int width, int height, std::string& failure)
{
    SDL_Surface* shrunk = JpegRowReader::readShrunk(bytes, sourceWidth, sourceHeight, width, height, failure);
    if (!shrunk) {
        return {};
    }
    const auto* pixels = static_cast<const std::uint32_t*>(shrunk->pixels);
    std::vector<std::uint32_t> copy(pixels, pixels + shrunk->w * shrunk->h);
    SDL_FreeSurface(shrunk);
    return copy;
}

struct Photograph {
    const char* path;
    int width;
    int height;
};

// Both of the game's backgrounds at the sizes a window asks for (whole, a 669 x 1190 window's, a
// small odd one, one row, one column) and a tiny photograph: the same pixels, to the bit.
TEST(JpegRowReader, RowsShrunkAsTheyComeMatchTheWholePictureShrunk)
{
    const Photograph photographs[] = {
        {"res/game/game_bg1.jpg", 800, 1280},
        {"res/game/game_bg2.jpg", 800, 1280},
        {"tests/fixtures/platform/pictures/photo.jpg", 12, 6},
    };
    for (const Photograph& photograph : photographs) {
        const std::vector<unsigned char> bytes = fileBytes(sourceFile(photograph.path));
        ASSERT_FALSE(bytes.empty()) << photograph.path;
        const int sizes[][2] = {{photograph.width, photograph.height},
                                {photograph.width * 669 / 800, photograph.height * 1070 / 1280},
                                {std::min(37, photograph.width), std::min(5, photograph.height)},
                                {photograph.width, 1},
                                {1, photograph.height}};
        for (const auto& size : sizes) {
            SCOPED_TRACE(std::string(photograph.path) + " at " + std::to_string(size[0]) + " x " + std::to_string(size[1]));
            std::string failure;
            const std::vector<std::uint32_t> byRows =
                shrunkByRows(bytes, photograph.width, photograph.height, size[0], size[1], failure);
            EXPECT_EQ(failure, "");
            ASSERT_EQ(byRows.size(), static_cast<std::size_t>(size[0] * size[1]));
            EXPECT_EQ(byRows, shrunkWhole(bytes, size[0], size[1]));
        }
    }
}

// Rows handed over one by one, top first, each the picture's width.
TEST(JpegRowReader, HandsOverEveryRowInOrder)
{
    const std::vector<unsigned char> bytes = fileBytes(sourceFile("tests/fixtures/platform/pictures/photo.jpg"));
    std::vector<int> rows;
    const auto note = [](void* sink, int y, const std::uint8_t*) { static_cast<std::vector<int>*>(sink)->push_back(y); };
    std::string failure;
    ASSERT_TRUE(JpegRowReader::readRows(bytes, 12, 6, note, &rows, failure)) << failure;
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

struct Refused {
    const char* name;
    std::vector<unsigned char> bytes;
    int width;
    int height;
    const char* reason;
};

// Whatever libjpeg finds wrong ends as a refusal with its reason, never a picture of grey rows.
TEST(JpegRowReader, RefusesAPictureCutShortCorruptOrOfAnotherSize)
{
    const std::vector<unsigned char> photo = fileBytes(sourceFile("tests/fixtures/platform/pictures/photo.jpg"));
    const auto fixture = [](const char* name) { return fileBytes(sourceFile("tests/fixtures/reliability") / name); };
    const Refused cases[] = {
        {"cut short in its scan", fixture("cut_short_scan_picture.jpg"), 64, 48, "Premature end of JPEG file"},
        {"a marker inside its scan", fixture("marker_in_scan_picture.jpg"), 64, 48, "Corrupt JPEG data"},
        {"cut short in its header", std::vector<unsigned char>(photo.begin(), photo.begin() + 100), 12, 6,
         "Premature end of JPEG file"},
        {"another size than its header said", photo, 13, 6, "another size than its header said"},
        {"no rows", fixture("no_rows_picture.jpg"), 64, 0, "it declares no pixels"},
        {"no bytes", {}, 12, 6, "Empty input file"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.name);
        std::string failure;
        EXPECT_EQ(JpegRowReader::readShrunk(refused.bytes, refused.width, refused.height, 8, 8, failure), nullptr);
        EXPECT_NE(failure.find(refused.reason), std::string::npos) << failure;
    }
}

}  // namespace
