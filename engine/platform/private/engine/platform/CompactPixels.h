#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Surface;

namespace engine {

// A decoded picture kept small while no renderer shows it, and given back pixel for pixel: the
// rectangle outside which every pixel is one and the same transparent value (the margin round a
// creature), and inside it one byte a pixel into a table of at most 256 colours. The game's
// pictures are palette PNGs, so all but its photographs fit. Platform-internal.
class CompactPixels {
public:
    // Nothing when the kept rectangle holds more than 256 colours, or the surface is not 32-bit.
    static std::optional<CompactPixels> of(const SDL_Surface* surface);

    // The picture again, in the surface's pixel format; null when no memory is left.
    SDL_Surface* expand() const;
    std::size_t byteSize() const;

private:
    class ColourTable;
    CompactPixels() = default;

    int width_ = 0;
    int height_ = 0;
    std::uint32_t format_ = 0;
    std::uint32_t margin_ = 0;
    int keptX_ = 0;
    int keptY_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    std::vector<std::uint32_t> colours_;
    std::vector<std::uint8_t> indices_;
};

}  // namespace engine
