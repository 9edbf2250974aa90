#include "engine/platform/CompactPixels.h"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

constexpr std::size_t kMostColours = 256;

std::uint32_t pixelAt(const SDL_Surface* surface, int x, int y)
{
    return reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
}

}  // namespace

// The colours met so far and their indices, found by hashing: a 520 x 680 pad must not cost a
// search of the whole table per pixel.
class CompactPixels::ColourTable {
public:
    explicit ColourTable(std::vector<std::uint32_t>& colours) : colours_(colours) {}

    // Finds `colour` or adds it; false once a colour past the 256th turns up.
    bool indexOf(std::uint32_t colour, std::uint8_t& index)
    {
        std::size_t slot = (colour * 2654435761u) % kSlots;
        while (slots_[slot] != kEmpty) {
            if (colours_[slots_[slot]] == colour) {
                index = static_cast<std::uint8_t>(slots_[slot]);
                return true;
            }
            slot = (slot + 1) % kSlots;
        }
        if (colours_.size() == kMostColours) {
            return false;
        }
        slots_[slot] = static_cast<std::uint16_t>(colours_.size());
        colours_.push_back(colour);
        index = static_cast<std::uint8_t>(slots_[slot]);
        return true;
    }

private:
    static constexpr std::size_t kSlots = 1024;
    static constexpr std::uint16_t kEmpty = 0xffff;
    std::vector<std::uint32_t>& colours_;
    std::vector<std::uint16_t> slots_ = std::vector<std::uint16_t>(kSlots, kEmpty);
};

std::optional<CompactPixels> CompactPixels::of(const SDL_Surface* surface)
{
    if (!surface || surface->format->BytesPerPixel != 4 || surface->w <= 0 || surface->h <= 0) {
        return std::nullopt;
    }
    CompactPixels compact;
    compact.format_ = surface->format->format;
    // The corner decides the margin's value; a picture whose corner shows has no margin.
    const std::uint32_t margin = pixelAt(surface, 0, 0);
    const bool cornerTransparent = (margin & surface->format->Amask) == 0;
    int left = surface->w;
    int right = -1;
    int top = surface->h;
    int bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (!cornerTransparent || pixelAt(surface, x, y) != margin) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    if (right >= left) {
        compact.keptX_ = left;
        compact.keptY_ = top;
        compact.keptWidth_ = right - left + 1;
        compact.keptHeight_ = bottom - top + 1;
    }
    compact.indices_.resize(static_cast<std::size_t>(compact.keptWidth_) * static_cast<std::size_t>(compact.keptHeight_));
    ColourTable table(compact.colours_);
    std::size_t at = 0;
    for (int y = compact.keptY_; y < compact.keptY_ + compact.keptHeight_; ++y) {
        for (int x = compact.keptX_; x < compact.keptX_ + compact.keptWidth_; ++x) {
            if (!table.indexOf(pixelAt(surface, x, y), compact.indices_[at++])) {
                return std::nullopt;
            }
        }
    }
    compact.colours_.shrink_to_fit();
    return compact;
}

SDL_Surface* CompactPixels::expandKept() const
{
    if (keptWidth_ == 0 || keptHeight_ == 0) {
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, keptWidth_, keptHeight_, 32, format_);
    if (!surface) {
        return nullptr;
    }
    std::size_t at = 0;
    for (int y = 0; y < keptHeight_; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < keptWidth_; ++x) {
            row[x] = colours_[indices_[at++]];
        }
    }
    return surface;
}

std::size_t CompactPixels::byteSize() const
{
    return indices_.size() + colours_.size() * sizeof(std::uint32_t);
}

}  // namespace engine
