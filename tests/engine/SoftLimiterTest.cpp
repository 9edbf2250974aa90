/*
 * Puts made-up and shipped sounds through a limiter and checks the samples it rewrites in place.
 * Quiet sound must come out bit for bit the same, loud sound must stay within full scale, which is
 * 1.0, without being turned down too far, and the sound after a peak or a bad sample must recover.
 * Samples are interleaved stereo floats, even indexes left and odd ones right, handed over in
 * order in buffers. A new limiter for each sound keeps the effect of one from reaching the next.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/platform/SoftLimiter.h"

using engine::SoftLimiter;

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr float kPi = 3.14159265f;

// Interleaved stereo: the same sine on both channels.
std::vector<float> stereoSine(float amplitude, float hertz, float seconds)
{
    // Counts frames, one sample per channel: half a second is 22050 frames and 44100 floats.
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    std::vector<float> samples(frames * kChannels);
    for (std::size_t i = 0; i < frames; ++i) {
        const float value = amplitude * std::sin(2.0f * kPi * hertz * static_cast<float>(i) / kRate);
        samples[2 * i] = value;
        samples[2 * i + 1] = value;
    }
    return samples;
}

// Largest distance from zero, or 0 for no samples. A NaN leaves the result as it was, because
// comparing with it is false.
float peakOf(const std::vector<float>& samples)
{
    float peak = 0.0f;
    for (float s : samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

// Counts samples, not frames, and exactly 1.0 does not count as clipped. The samples must not be
// empty, or this divides zero by zero.
double clippedFraction(const std::vector<float>& samples)
{
    const auto clipped = std::count_if(samples.begin(), samples.end(), [](float s) { return std::fabs(s) > 1.0f; });
    return static_cast<double>(clipped) / static_cast<double>(samples.size());
}

// Limits in device-sized buffers, as SDL_mixer's post-mix hook hands them over.
void limitInBuffers(SoftLimiter& limiter, std::vector<float>& samples)
{
    // 2048 floats, a whole number of frames, so no frame is split between two calls. The length
    // passed on counts floats as well; 44100 of them make 21 full buffers and a last one of 1092.
    constexpr std::size_t kBuffer = 1024 * kChannels;
    for (std::size_t at = 0; at < samples.size(); at += kBuffer) {
        limiter.process(samples.data() + at, std::min(kBuffer, samples.size() - at));
    }
}

TEST(SoftLimiter, QuietSignalsPassUnchanged)
{
    // The knee itself belongs to the quiet range. The comparison below has no tolerance, so even
    // rounding by a gain close to one would fail it.
    for (float amplitude : {0.05f, 0.3f, SoftLimiter::kKnee}) {
        const std::vector<float> input = stereoSine(amplitude, 440.0f, 0.5f);
        std::vector<float> output = input;
        SoftLimiter limiter(kRate, kChannels);
        limitInBuffers(limiter, output);
        EXPECT_EQ(output, input) << amplitude;
    }
}

TEST(SoftLimiter, StackedFullScaleSoundsNeverClip)
{
    const struct {
        const char* what;
        std::vector<float> input;
    } cases[] = {
        {"one full-scale sine", stereoSine(1.0f, 440.0f, 0.5f)},
        {"four full-scale sines in phase", stereoSine(4.0f, 440.0f, 0.5f)},
        {"sixteen channels at full scale", stereoSine(16.0f, 97.0f, 0.5f)},
        {"a single-sample spike", [] {
             std::vector<float> s(2048, 0.0f);
             // A left sample alone in silence: nothing before it lets the limiter turn down in
             // advance, so the peak has to be caught on the sample itself.
             s[700] = 8.0f;
             return s;
         }()},
    };
    for (const auto& c : cases) {
        std::vector<float> output = c.input;
        SoftLimiter limiter(kRate, kChannels);
        limitInBuffers(limiter, output);
        EXPECT_LE(peakOf(output), 1.0f) << c.what;
        // Loud stays loud: the limiter bends peaks towards full scale, it does not duck them away.
        EXPECT_GT(peakOf(output), std::min(peakOf(c.input), 0.75f)) << c.what;
    }
}

TEST(SoftLimiter, TheCurveIsSmoothAndNeverPassesFullScale)
{
    float previous = 0.0f;
    // Walks the static curve alone, with no buffers and no state, up to 64 times full scale.
    for (float level = 0.0f; level <= 64.0f; level += 0.01f) {
        const float out = SoftLimiter::curve(level);
        EXPECT_LE(out, 1.0f) << level;
        // The small margin is for float rounding; the curve is not meant to make anything louder.
        EXPECT_LE(out, level + 1e-6f) << level;
        EXPECT_GE(out, previous) << level;
        // The input rises by 0.01 a step, so a slope of at most one gives at most 0.01; the extra
        // 0.0001 leaves room for rounding.
        EXPECT_LT(out - previous, 0.0101f) << "a jump at " << level;
        previous = out;
    }
}

TEST(SoftLimiter, BothChannelsShareOneGainAndRecoverAfterAPeak)
{
    std::vector<float> samples = stereoSine(3.0f, 220.0f, 0.2f);
    for (std::size_t i = 1; i < samples.size(); i += 2) {
        samples[i] *= 0.25f;  // the right channel plays the same sound softer
    }
    const std::vector<float> quietTail = stereoSine(0.2f, 220.0f, 1.0f);
    samples.insert(samples.end(), quietTail.begin(), quietTail.end());
    const std::vector<float> input = samples;
    SoftLimiter limiter(kRate, kChannels);
    limitInBuffers(limiter, samples);
    // Covers just the loud part: 0.2 seconds is 8820 frames, or 17640 samples, taken two at a time
    // so that i is the left one.
    for (std::size_t i = 0; i < 0.2 * kRate * kChannels; i += 2) {
        // Near a zero crossing the division below would magnify rounding errors or divide by zero.
        if (std::fabs(input[i]) > 0.1f) {
            // The ratio stays at a quarter only if both channels get the same gain. Under a gain
            // of its own the louder left would be turned down more, and the ratio would rise. The
            // assertion stops at the first bad frame instead of reporting thousands.
            ASSERT_NEAR(samples[i + 1] / samples[i], 0.25f, 1e-4f) << "frame " << i / 2;
        }
    }
    // Half a second after the loud part the quiet one plays as it came in.
    const std::size_t settled = static_cast<std::size_t>(0.7 * kRate) * kChannels;
    for (std::size_t i = settled; i < samples.size(); ++i) {
        ASSERT_FLOAT_EQ(samples[i], input[i]) << "sample " << i;
    }
}

TEST(SoftLimiter, NonFiniteSamplesAreSilencedWithoutSpoilingWhatFollows)
{
    std::vector<float> samples = stereoSine(0.3f, 440.0f, 0.1f);
    const std::vector<float> input = samples;
    // Samples 10 and 11 are the left and right of one frame, so both kinds of bad value arrive
    // together.
    samples[10] = NAN;
    samples[11] = INFINITY;
    SoftLimiter limiter(kRate, kChannels);
    limitInBuffers(limiter, samples);
    EXPECT_EQ(samples[10], 0.0f);
    EXPECT_EQ(samples[11], 0.0f);
    // Everything after the bad frame must match the input exactly. A NaN kept in the limiter's
    // state would spread into these samples.
    EXPECT_EQ(std::vector<float>(samples.begin() + 12, samples.end()), std::vector<float>(input.begin() + 12, input.end()));
}

// A shipped effect as the device plays it: 44.1 kHz stereo float, decoded by SDL's WAV reader.
std::vector<float> shippedEffect(const std::string& name)
{
    const std::string path = std::string(TIDEPOOL_SOURCE_DIR) + "/res/sound/" + name;
    SDL_AudioSpec spec;
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &spec, &data, &length)) {
        // Marks the test as failed but does not stop it; the empty result makes the caller's
        // assertion do that.
        ADD_FAILURE() << name << ": " << SDL_GetError();
        return {};
    }
    SDL_AudioCVT convert;
    SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kChannels, kRate);
    // SDL converts in place, so the buffer must have room for the data at its largest, len_mult
    // times the source length. The lower bound of 1 keeps room for at least the source itself.
    std::vector<Uint8> bytes(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(1, convert.len_mult)));
    std::copy(data, data + length, bytes.begin());
    // SDL allocated the loaded data and must free it; the copy in bytes is what gets converted.
    SDL_FreeWAV(data);
    convert.buf = bytes.data();
    convert.len = static_cast<int>(length);
    if (convert.needed && SDL_ConvertAudio(&convert) != 0) {
        ADD_FAILURE() << name << ": " << SDL_GetError();
        return {};
    }
    std::vector<float> samples(static_cast<std::size_t>(convert.len_cvt) / sizeof(float));
    std::copy_n(reinterpret_cast<const float*>(bytes.data()), samples.size(), samples.begin());
    return samples;
}

// The game's densest moments, each sound at full volume in one frame: the four-player countdown
// starts four start321.wav, the duel's end plays win.wav for both halves.
TEST(SoftLimiter, TheGamesStackedEffectsNeverClip)
{
    const struct {
        const char* name;
        int copies;
    } stacks[] = {{"start321.wav", 4}, {"win.wav", 2}};
    for (const auto& stack : stacks) {
        const std::vector<float> one = shippedEffect(stack.name);
        ASSERT_FALSE(one.empty()) << stack.name;
        std::vector<float> mixed(one.size());
        // Copies started together line up sample for sample, so their mix is one copy multiplied:
        // a sample of 0.5 played four times becomes 2.0.
        std::transform(one.begin(), one.end(), mixed.begin(), [&](float s) { return s * static_cast<float>(stack.copies); });
        // Measured now because limiting overwrites mixed.
        const double clippedBefore = clippedFraction(mixed);
        const float peakBefore = peakOf(mixed);
        SoftLimiter limiter(kRate, kChannels);
        limitInBuffers(limiter, mixed);
        EXPECT_LE(peakOf(mixed), 1.0f) << stack.name;
        // Only a report for the reader; the check on the peak above decides the result.
        std::printf("%d x %s: peak %.2f, %.1f %% of samples over full scale; limited: peak %.3f, %.1f %%\n",
                    stack.copies, stack.name, peakBefore, 100.0 * clippedBefore, peakOf(mixed),
                    100.0 * clippedFraction(mixed));
    }
}

}  // namespace
