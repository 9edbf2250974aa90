#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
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

std::uint32_t pixelAt(const SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch)[x];
}

// The kept pixels are the original's, and everything outside them is the corner's value.
::testing::AssertionResult keptExactly(const SDL_Surface* original, const CompactPixels& compact)
{
    SDL_Surface* kept = compact.expandKept();
    const bool empty = compact.keptWidth() == 0 || compact.keptHeight() == 0;
    if (empty != (kept == nullptr) || (kept && (kept->w != compact.keptWidth() || kept->h != compact.keptHeight()))) {
        SDL_FreeSurface(kept);
        return ::testing::AssertionFailure() << "the kept pixels do not match the kept rectangle";
    }
    for (int y = 0; y < original->h; ++y) {
        for (int x = 0; x < original->w; ++x) {
            const bool inside = x >= compact.keptX() && x < compact.keptX() + compact.keptWidth() && y >= compact.keptY() &&
                                y < compact.keptY() + compact.keptHeight();
            const std::uint32_t expected = pixelAt(original, x, y);
            const std::uint32_t got = inside ? pixelAt(kept, x - compact.keptX(), y - compact.keptY()) : pixelAt(original, 0, 0);
            if (got != expected) {
                SDL_FreeSurface(kept);
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
            }
        }
    }
    SDL_FreeSurface(kept);
    return ::testing::AssertionSuccess();
}

struct CompactCase {
    const char* name;
    int width;
    int height;
    Painter paint;
    // The kept rectangle: x, y, width, height; a width of -1: the picture cannot be kept compact.
    int kept[4];
};

constexpr std::uint32_t kClearWhite = 0x00ffffff;

const CompactCase kCases[] = {
    // A creature: a few colours in the middle of a transparent margin.
    {"a creature in a margin", 200, 200,
     [](int x, int y) {
         const bool body = x >= 60 && x < 140 && y >= 50 && y < 150;
         return body ? 0xff000000u | static_cast<std::uint32_t>((x / 10) * 0x010203) : kClearWhite;
     },
     {60, 50, 80, 100}},
    // Transparent pixels of another value than the corner's count as picture: they may show under
    // some blend modes, and come back exactly.
    {"a margin of two transparent values", 50, 40,
     [](int x, int y) { return (x == 45 && y == 3) ? 0x00000000u : (x > 10 && x < 20 ? 0x80ff0000u : kClearWhite); },
     {11, 0, 35, 40}},
    {"an opaque corner keeps the whole picture", 30, 20,
     [](int x, int) { return x < 15 ? 0xff00ff00u : 0xff0000ffu; }, {0, 0, 30, 20}},
    {"nothing but margin", 64, 64, [](int, int) { return kClearWhite; }, {0, 0, 0, 0}},
    {"a photograph's colours", 40, 40,
     [](int x, int y) { return 0xff000000u | static_cast<std::uint32_t>(x * 40 + y) * 97u; }, {-1, -1, -1, -1}},
};

TEST(CompactPixels, KeepsEveryPixelInsideTheMarginAndNothingElse)
{
    for (const CompactCase& test : kCases) {
        SCOPED_TRACE(test.name);
        SDL_Surface* original = painted(test.width, test.height, test.paint);
        const std::optional<CompactPixels> compact = CompactPixels::of(original);
        if (test.kept[2] < 0) {
            EXPECT_FALSE(compact);
        } else {
            ASSERT_TRUE(compact);
            EXPECT_EQ(compact->keptX(), test.kept[0]);
            EXPECT_EQ(compact->keptY(), test.kept[1]);
            EXPECT_EQ(compact->keptWidth(), test.kept[2]);
            EXPECT_EQ(compact->keptHeight(), test.kept[3]);
            EXPECT_LE(compact->byteSize(), static_cast<std::size_t>(test.kept[2] * test.kept[3]) + 256 * 4);
            EXPECT_TRUE(keptExactly(original, *compact));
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
