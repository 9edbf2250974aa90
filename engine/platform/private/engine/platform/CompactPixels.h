#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct SDL_Surface;

namespace engine {

// A decoded picture kept small while no renderer shows it: the rectangle outside which every pixel
// is one and the same transparent value (the margin round a creature), kept pixel for pixel at one
// byte a pixel into a table of at most 256 colours. The margin shows nothing under normal or
// additive blending, so only the rectangle is ever uploaded. The game's pictures are palette PNGs,
// so all but its photographs fit. Platform-internal.
class CompactPixels {
public:
    // Nothing when the kept rectangle holds more than 256 colours, or the surface is not 32-bit.
    static std::optional<CompactPixels> of(const SDL_Surface* surface);

    // The kept rectangle's pixels again, in the surface's pixel format; null when the rectangle is
    // empty or no memory is left.
    SDL_Surface* expandKept() const;
    // The rectangle holding every pixel that is not the margin's value, in picture pixels from the top left.
    int keptX() const { return keptX_; }
    int keptY() const { return keptY_; }
    int keptWidth() const { return keptWidth_; }
    int keptHeight() const { return keptHeight_; }
    std::size_t byteSize() const;
    // The pixel layout of the surface it was made from.
    std::uint32_t format() const { return format_; }
    // The rectangle's one colour, when it holds only one.
    std::optional<std::uint32_t> onlyColour() const
    {
        return colours_.size() == 1 ? std::optional<std::uint32_t>(colours_.front()) : std::nullopt;
    }

private:
    class ColourTable;
    CompactPixels() = default;

    std::uint32_t format_ = 0;
    int keptX_ = 0;
    int keptY_ = 0;
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    std::vector<std::uint32_t> colours_;
    std::vector<std::uint8_t> indices_;
};

}  // namespace engine
