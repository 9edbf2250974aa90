#include "engine/platform/PictureShrinker.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

PictureShrinker::PictureShrinker(const SDL_Surface* source, int width, int height)
    : source_(source), width_(width), across_(tapsFor(width, source->w)), down_(tapsFor(height, source->h))
{
}

std::vector<PictureShrinker::Tap> PictureShrinker::tapsFor(int size, int sourceSize)
{
    std::vector<Tap> taps;
    const float step = static_cast<float>(sourceSize) / static_cast<float>(size);
    for (int i = 0; i < size; ++i) {
        const float at = std::clamp((static_cast<float>(i) + 0.5f) * step - 0.5f, 0.0f, static_cast<float>(sourceSize - 1));
        const int first = std::min(static_cast<int>(at), std::max(0, sourceSize - 2));
        const int weight = sourceSize > 1 ? static_cast<int>((at - static_cast<float>(first)) * 256.0f + 0.5f) : 0;
        taps.push_back({first, weight});
    }
    return taps;
}

void PictureShrinker::writeRows(int top, int rows, std::uint32_t* out) const
{
    const int bytesPerPixel = source_->format->BytesPerPixel;
    const bool rgb = bytesPerPixel == 3;
    // Where blue, green, red and alpha sit in a source pixel; RGB24 keeps red first and has no alpha.
    const int blueAt = rgb ? 2 : 0;
    const int redAt = rgb ? 0 : 2;
    const int nextColumn = source_->w > 1 ? bytesPerPixel : 0;
    const int nextRow = source_->h > 1 ? source_->pitch : 0;
    const auto mix = [](int a, int b, int weight) { return a * (256 - weight) + b * weight; };
    for (int y = top; y < top + rows; ++y) {
        const Uint8* upper = static_cast<const Uint8*>(source_->pixels) + down_[static_cast<std::size_t>(y)].first * source_->pitch;
        const int downWeight = down_[static_cast<std::size_t>(y)].weight;
        for (int x = 0; x < width_; ++x) {
            const Tap& tap = across_[static_cast<std::size_t>(x)];
            const Uint8* p = upper + tap.first * bytesPerPixel;
            const auto channel = [&](int at) {
                const int high = mix(p[at], p[at + nextColumn], tap.weight);
                const int low = mix(p[at + nextRow], p[at + nextRow + nextColumn], tap.weight);
                return static_cast<std::uint32_t>((high * (256 - downWeight) + low * downWeight + 32768) >> 16);
            };
            const std::uint32_t alpha = rgb ? 0xffu : channel(3);
            *out++ = (alpha << 24) | (channel(redAt) << 16) | (channel(1) << 8) | channel(blueAt);
        }
    }
}

}  // namespace engine
