#pragma once

#include <cstddef>

namespace engine {

// Keeps the mixed output inside full scale however many sounds stack up. Below the knee (-6 dBFS)
// samples pass untouched; above it the gain follows the frame's peak at once and recovers over a
// release time, bending louder peaks smoothly towards full scale instead of cutting them off. All
// channels of a frame share one gain, so a stereo position stays where it was.
class SoftLimiter {
public:
    static constexpr float kKnee = 0.5f;
    static constexpr float kReleaseSeconds = 0.15f;

    SoftLimiter(int sampleRate, int channels);

    // Limits `count` interleaved float samples (whole frames) in place; the envelope carries over
    // from call to call, as the device hands over one buffer after another.
    void process(float* samples, std::size_t count);

    int channels() const { return channels_; }

    // The level a peak of `level` comes out at: itself up to the knee, never above 1 beyond it.
    static float curve(float level);

private:
    int channels_;
    float release_;
    float envelope_ = 0.0f;
};

}  // namespace engine
