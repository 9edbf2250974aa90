#include "engine/platform/PictureShrinker.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

PictureShrinker::PictureShrinker(const SDL_Surface* source, int width, int height)
    : PictureShrinker(source->w, source->h, source->format->BytesPerPixel, width, height)
{
    source_ = source;
}

PictureShrinker::PictureShrinker(int sourceWidth, int sourceHeight, int bytesPerPixel, int width, int height)
    : sourceWidth_(sourceWidth),
      sourceHeight_(sourceHeight),
      bytesPerPixel_(bytesPerPixel),
      width_(width),
      across_(tapsFor(width, sourceWidth)),
      down_(tapsFor(height, sourceHeight))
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
    const auto* pixels = static_cast<const std::uint8_t*>(source_->pixels);
    for (int y = top; y < top + rows; ++y) {
        const int upper = down_[static_cast<std::size_t>(y)].first;
        writeRow(y, pixels + upper * source_->pitch, pixels + lowerSourceRowOf(y) * source_->pitch, out);
        out += width_;
    }
}

int PictureShrinker::lowerSourceRowOf(int y) const
{
    const int upper = down_[static_cast<std::size_t>(y)].first;
    return sourceHeight_ > 1 ? upper + 1 : upper;
}

void PictureShrinker::writeRow(int y, const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t* out) const
{
    const bool rgb = bytesPerPixel_ == 3;
    // Where blue, green, red and alpha sit in a source pixel; RGB24 keeps red first and has no alpha.
    const int blueAt = rgb ? 2 : 0;
    const int redAt = rgb ? 0 : 2;
    const int nextColumn = sourceWidth_ > 1 ? bytesPerPixel_ : 0;
    const auto mix = [](int a, int b, int weight) { return a * (256 - weight) + b * weight; };
    const int downWeight = down_[static_cast<std::size_t>(y)].weight;
    for (int x = 0; x < width_; ++x) {
        const Tap& tap = across_[static_cast<std::size_t>(x)];
        const std::uint8_t* high = upper + tap.first * bytesPerPixel_;
        const std::uint8_t* low = lower + tap.first * bytesPerPixel_;
        const auto channel = [&](int at) {
            const int above = mix(high[at], high[at + nextColumn], tap.weight);
            const int below = mix(low[at], low[at + nextColumn], tap.weight);
            return static_cast<std::uint32_t>((above * (256 - downWeight) + below * downWeight + 32768) >> 16);
        };
        const std::uint32_t alpha = rgb ? 0xffu : channel(3);
        *out++ = (alpha << 24) | (channel(redAt) << 16) | (channel(1) << 8) | channel(blueAt);
    }
}

}  // namespace engine
