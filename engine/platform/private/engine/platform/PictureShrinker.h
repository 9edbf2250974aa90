#pragma once

#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace engine {

// A smaller copy of a picture, made row by row: each new pixel is sampled bilinearly at its centre,
// as a GPU samples a picture it draws smaller, so a copy at the size the view shows it looks the
// same there. Reads 32-bit ARGB or 24-bit RGB (no alpha); writes ARGB. Platform-internal.
class PictureShrinker {
public:
    // `source` must outlive the shrinker; `width` and `height` are at most its own.
    PictureShrinker(const SDL_Surface* source, int width, int height);
    // For source rows that come one at a time (a picture being decoded): `sourceWidth` x
    // `sourceHeight` pixels of `bytesPerPixel` (3 for RGB, 4 for ARGB) bytes.
    PictureShrinker(int sourceWidth, int sourceHeight, int bytesPerPixel, int width, int height);

    // Writes the new rows [top, top + rows), `width` pixels each, one after another into `out`,
    // from the whole source surface.
    void writeRows(int top, int rows, std::uint32_t* out) const;

    // The second of the two source rows new row `y` mixes; the first is the one above it, or the
    // same row in a source one row high.
    int lowerSourceRowOf(int y) const;
    // Writes new row `y` from its two source rows.
    void writeRow(int y, const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t* out) const;

private:
    // Per new column or row: the first of the two source pixels it mixes, and the second's weight in 256ths.
    struct Tap {
        int first;
        int weight;
    };
    static std::vector<Tap> tapsFor(int size, int sourceSize);

    const SDL_Surface* source_ = nullptr;
    int sourceWidth_;
    int sourceHeight_;
    int bytesPerPixel_;
    int width_;
    std::vector<Tap> across_;
    std::vector<Tap> down_;
};

}  // namespace engine
