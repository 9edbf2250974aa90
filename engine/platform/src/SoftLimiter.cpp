#include "engine/platform/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoftLimiter::SoftLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(std::exp(-1.0f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate)))))
{
}

float SoftLimiter::curve(float level)
{
    if (level <= kKnee) {
        return level;
    }
    constexpr float kRoom = 1.0f - kKnee;
    return kKnee + kRoom * std::tanh((level - kKnee) / kRoom);
}

void SoftLimiter::process(float* samples, std::size_t count)
{
    const std::size_t frames = count / static_cast<std::size_t>(channels_);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        float* first = samples + frame * static_cast<std::size_t>(channels_);
        float peak = 0.0f;
        for (int c = 0; c < channels_; ++c) {
            // A broken decoder's NaN or infinity would poison the envelope for good: it goes silent.
            if (!std::isfinite(first[c])) {
                first[c] = 0.0f;
            }
            peak = std::max(peak, std::fabs(first[c]));
        }
        envelope_ = std::max(peak, envelope_ * release_);
        if (envelope_ <= kKnee) {
            continue;
        }
        // The envelope is at least this frame's peak, so no sample ends above curve(envelope_) <= 1.
        const float gain = curve(envelope_) / envelope_;
        for (int c = 0; c < channels_; ++c) {
            first[c] *= gain;
        }
    }
}

}  // namespace engine
