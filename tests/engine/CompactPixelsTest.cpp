#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/CompactPixels.h"

using engine::CompactPixels;

namespace {

using Painter = std::function<std::uint32_t(int x, int y)>;

SDL_Surface* painted(int width, int height, const Painter& paint)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            row[x] = paint(x, y);
        }
    }
    return surface;
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b)
{
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) {
        return false;
    }
    for (int y = 0; y < a->h; ++y) {
        if (std::memcmp(static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch,
                        static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4) != 0) {
            return false;
        }
    }
    return true;
}

struct CompactCase {
    const char* name;
    int width;
    int height;
    Painter paint;
    // Bytes the compact copy may take at most; 0: the picture cannot be kept compact.
    std::size_t mostBytes;
};

constexpr std::uint32_t kClearWhite = 0x00ffffff;

const CompactCase kCases[] = {
    // A creature: a few colours in the middle of a transparent margin.
    {"a creature in a margin", 200, 200,
     [](int x, int y) {
         const bool body = x >= 60 && x < 140 && y >= 50 && y < 150;
         return body ? 0xff000000u | static_cast<std::uint32_t>((x / 10) * 0x010203) : kClearWhite;
     },
     80 * 100 + 256 * 4},
    // Transparent pixels of another value than the corner's count as picture: they may show under
    // some blend modes, and come back exactly.
    {"a margin of two transparent values", 50, 40,
     [](int x, int y) { return (x == 45 && y == 3) ? 0x00000000u : (x > 10 && x < 20 ? 0x80ff0000u : kClearWhite); },
     35 * 40 + 256 * 4},
    {"an opaque corner keeps the whole picture", 30, 20,
     [](int x, int) { return x < 15 ? 0xff00ff00u : 0xff0000ffu; }, 30 * 20 + 256 * 4},
    {"nothing but margin", 64, 64, [](int, int) { return kClearWhite; }, 256 * 4},
    {"a photograph's colours", 40, 40,
     [](int x, int y) { return 0xff000000u | static_cast<std::uint32_t>(x * 40 + y) * 97u; }, 0},
};

TEST(CompactPixels, GivesBackEveryPixelAndKeepsOnlyTheColouredPart)
{
    for (const CompactCase& test : kCases) {
        SCOPED_TRACE(test.name);
        SDL_Surface* original = painted(test.width, test.height, test.paint);
        const std::optional<CompactPixels> compact = CompactPixels::of(original);
        if (test.mostBytes == 0) {
            EXPECT_FALSE(compact);
        } else {
            ASSERT_TRUE(compact);
            EXPECT_LE(compact->byteSize(), test.mostBytes);
            SDL_Surface* again = compact->expand();
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(samePixels(original, again));
            SDL_FreeSurface(again);
        }
        SDL_FreeSurface(original);
    }
}

TEST(CompactPixels, RefusesPicturesNotAtFourBytesAPixel)
{
    SDL_Surface* threeBytes = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    EXPECT_FALSE(CompactPixels::of(threeBytes));
    EXPECT_FALSE(CompactPixels::of(nullptr));
    SDL_FreeSurface(threeBytes);
}

}  // namespace
