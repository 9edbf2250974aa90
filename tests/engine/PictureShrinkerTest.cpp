#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/platform/PictureShrinker.h"

using engine::PictureShrinker;

namespace {

// A picture red on its left half and blue on its right, in the given layout.
SDL_Surface* halves(Uint32 format, int width, int height)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (format == SDL_PIXELFORMAT_RGB24) {
        SDL_FreeSurface(surface);
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, format);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const SDL_Rect pixel{x, y, 1, 1};
            SDL_FillRect(surface, &pixel, x < width / 2 ? SDL_MapRGBA(surface->format, 255, 0, 0, 200)
                                                        : SDL_MapRGBA(surface->format, 0, 0, 255, 200));
        }
    }
    return surface;
}

struct ShrinkCase {
    const char* name;
    Uint32 format;
    std::uint32_t red;
    std::uint32_t blue;
};

// ARGB keeps its alpha; RGB has none, so every pixel comes out opaque.
const ShrinkCase kCases[] = {
    {"ARGB", SDL_PIXELFORMAT_ARGB8888, 0xc8ff0000u, 0xc80000ffu},
    {"RGB", SDL_PIXELFORMAT_RGB24, 0xffff0000u, 0xff0000ffu},
};

TEST(PictureShrinker, AHalvedPictureKeepsItsColoursWhereTheyWere)
{
    for (const ShrinkCase& test : kCases) {
        SCOPED_TRACE(test.name);
        SDL_Surface* source = halves(test.format, 40, 20);
        const PictureShrinker shrinker(source, 20, 10);
        std::vector<std::uint32_t> rows(20 * 10);
        shrinker.writeRows(0, 4, rows.data());
        shrinker.writeRows(4, 6, rows.data() + 20 * 4);
        for (int y = 0; y < 10; ++y) {
            EXPECT_EQ(rows[static_cast<std::size_t>(y * 20)], test.red) << "row " << y;
            // At half the size each new pixel averages two source pixels across: the seam stays sharp.
            EXPECT_EQ(rows[static_cast<std::size_t>(y * 20 + 9)], test.red) << "row " << y;
            EXPECT_EQ(rows[static_cast<std::size_t>(y * 20 + 10)], test.blue) << "row " << y;
            EXPECT_EQ(rows[static_cast<std::size_t>(y * 20 + 19)], test.blue) << "row " << y;
        }
        // A third of the size puts a new pixel's centre between a red and a blue one: it mixes them.
        const PictureShrinker third(source, 13, 7);
        std::vector<std::uint32_t> small(13 * 7);
        third.writeRows(0, 7, small.data());
        const std::uint32_t seam = small[6];
        EXPECT_GT((seam >> 16) & 0xff, 0u);
        EXPECT_GT(seam & 0xff, 0u);
        SDL_FreeSurface(source);
    }
}

TEST(PictureShrinker, APictureOnePixelWideOrHighShrinksWithoutReadingPastIt)
{
    SDL_Surface* column = halves(SDL_PIXELFORMAT_ARGB8888, 1, 30);
    const PictureShrinker shrinker(column, 1, 7);
    std::vector<std::uint32_t> rows(7);
    shrinker.writeRows(0, 7, rows.data());
    for (std::uint32_t pixel : rows) {
        EXPECT_EQ(pixel, 0xc80000ffu);
    }
    SDL_FreeSurface(column);
}

}  // namespace
