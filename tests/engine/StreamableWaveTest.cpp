/*
 * Checks StreamableWave::from, which takes the bytes of a sound file and gives back bytes the
 * music reader can stream, filling a failure string when it has to refuse. SDL's own WAV loader is
 * the reference: compressed and converted bytes both go through it, and their samples must match.
 * Further tests pass in files that need no conversion, damaged headers and a data chunk with a
 * false length, and the last one loads the result through SDL_mixer itself.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "engine/platform/StreamableWave.h"

using engine::StreamableWave;

namespace {

using Bytes = std::vector<unsigned char>;

// A file that cannot be opened gives an empty vector, not an error, so a test that needs real
// content has to assert that itself.
Bytes readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Reads count bytes as a little-endian number, starting from the highest byte: 01 00 gives 0, then
// 0 << 8 | 1 = 1. It does no bounds check, so at + count must lie within bytes, and count may be
// at most 4.
std::uint32_t le(const Bytes& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// What SDL's own WAV reader makes of the bytes: the samples, or empty.
Bytes sdlSamples(const Bytes& bytes, SDL_AudioSpec& spec)
{
    Uint8* data = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream, whether or not the load succeeds.
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, &spec, &data, &length)) {
        return {};
    }
    // The copy must come before SDL_FreeWAV, which releases the buffer that data points to.
    Bytes samples(data, data + length);
    SDL_FreeWAV(data);
    return samples;
}

const std::string kFixtures = platformtest::fixtureRoot() + "/sounds/";

TEST(StreamableWave, AdpcmMusicBecomesThePcmSdlDecodesItTo)
{
    for (const std::string& path : {kFixtures + "tone_ima.wav", std::string(TIDEPOOL_SOURCE_DIR) + "/res/sound/home.wav"}) {
        const Bytes ima = readFile(path);
        ASSERT_GT(ima.size(), 44u) << path;
        std::string failure;
        const Bytes pcm = StreamableWave::from(ima, failure);
        EXPECT_TRUE(failure.empty()) << failure;
        // Stops the test before the le calls below, which read up to byte 43.
        ASSERT_GE(pcm.size(), 44u) << path;
        // With a 12-byte RIFF header and an 8-byte chunk head, the fmt body starts at 20. The bit
        // depth is 14 bytes into it, at 34, and a 16-byte body puts the data length at 40.
        EXPECT_EQ(le(pcm, 20, 2), 1u) << "PCM format tag";
        EXPECT_EQ(le(pcm, 34, 2), 16u) << "bits a sample";
        SDL_AudioSpec compressedSpec;
        SDL_AudioSpec plainSpec;
        const Bytes expected = sdlSamples(ima, compressedSpec);
        ASSERT_FALSE(expected.empty()) << SDL_GetError();
        EXPECT_EQ(sdlSamples(pcm, plainSpec), expected) << path;
        EXPECT_EQ(plainSpec.freq, compressedSpec.freq);
        EXPECT_EQ(plainSpec.channels, compressedSpec.channels);
        EXPECT_EQ(le(pcm, 40, 4), expected.size());
    }
}

TEST(StreamableWave, WhatTheMusicReaderTakesPassesAsItIs)
{
    for (const char* name : {"tone.wav", "tone.mp3", "broken.wav"}) {
        const Bytes bytes = readFile(kFixtures + name);
        std::string failure;
        EXPECT_EQ(StreamableWave::from(bytes, failure), bytes) << name;
        EXPECT_TRUE(failure.empty()) << name;
    }
}

TEST(StreamableWave, HostileHeadersGiveNothingOrTheBytesBackWithoutCrashing)
{
    const Bytes ima = readFile(kFixtures + "tone_ima.wav");
    ASSERT_GT(ima.size(), 60u);
    // Offsets into the fmt body: the format tag is at 0, the sample rate at 4 and the block size
    // at 12. Offset 16 in the table is the fmt chunk's own length field.
    const std::size_t fmtBody = 20;
    const struct {
        const char* what;
        std::size_t at;
        std::vector<unsigned char> bytes;
        std::size_t keep;
    } cases[] = {
        {"cut inside the fmt chunk", 0, {}, 24},
        {"a chunk longer than the file", 16, {0xFF, 0xFF, 0xFF, 0x7F}, ima.size()},
        {"a zero block size", fmtBody + 12, {0, 0}, ima.size()},
        {"an unknown compression", fmtBody, {0x99, 0x00}, ima.size()},
        {"16.7 million samples a second", fmtBody + 4, {0xDE, 0xA9, 0xFF, 0x00}, ima.size()},
        {"no samples after the header", 0, {}, 60},
    };
    for (const auto& c : cases) {
        // Each case first keeps a prefix of the fixture, then overwrites bytes inside it. A case
        // with no bytes only truncates.
        Bytes bytes(ima.begin(), ima.begin() + static_cast<std::ptrdiff_t>(c.keep));
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(c.at));
        std::string failure;
        const Bytes out = StreamableWave::from(bytes, failure);
        // SDL refused it (nothing, and why), or it goes on unchanged to the music reader, which
        // refuses it with its own reason, or SDL decoded what there was into a whole PCM WAV.
        const bool refused = out.empty() && !failure.empty();
        const bool unchanged = out == bytes && failure.empty();
        // The size test has to come first, since le would read past the end of a short result.
        const bool wholePcm = out.size() >= 44 && le(out, 20, 2) == 1 && le(out, 40, 4) == out.size() - 44;
        EXPECT_TRUE(refused || unchanged || wholePcm) << c.what;
    }
}

// A data chunk claiming far more than the file holds (4 GB here) plays what there is, without
// SDL first allocating what the header claims.
TEST(StreamableWave, AChunkCutByTheFilesEndIsReadAsFarAsItGoes)
{
    const Bytes ima = readFile(kFixtures + "tone_ima.wav");
    std::string failure;
    const Bytes whole = StreamableWave::from(ima, failure);
    // Position of the data chunk's length field. The assertion checks that the chunk's name sits
    // in the four bytes before it, so a fixture with another layout fails here and not in a
    // confusing comparison.
    const std::size_t dataSize = 0x38;
    ASSERT_EQ(std::string(ima.begin() + dataSize - 4, ima.begin() + dataSize), "data");
    Bytes claiming(ima.begin(), ima.begin() + dataSize);
    // Replaces the four length bytes with 0xFFFFFFFF. The samples after them stay the same, so the
    // result must equal the conversion of the untouched file.
    claiming.insert(claiming.end(), 4, 0xFF);
    claiming.insert(claiming.end(), ima.begin() + dataSize + 4, ima.end());
    EXPECT_EQ(StreamableWave::from(claiming, failure), whole);
    EXPECT_TRUE(failure.empty()) << failure;
}

// The reason this class exists: the music reader of the SDL_mixer we build with refuses ADPCM,
// while the effects' reader takes it. Should a newer SDL_mixer stream ADPCM, this says so.
TEST(StreamableWave, SdlMixerStreamsOnlyTheDecodedMusic)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024), 0) << Mix_GetError();
    const Bytes ima = readFile(kFixtures + "tone_ima.wav");
    std::string failure;
    const Bytes pcm = StreamableWave::from(ima, failure);
    // SDL_RWFromConstMem does not copy, so ima and pcm must outlive the music and the chunk made
    // from them.
    Mix_Music* raw = Mix_LoadMUS_RW(SDL_RWFromConstMem(ima.data(), static_cast<int>(ima.size())), 1);
    Mix_Music* decoded = Mix_LoadMUS_RW(SDL_RWFromConstMem(pcm.data(), static_cast<int>(pcm.size())), 1);
    Mix_Chunk* effect = Mix_LoadWAV_RW(SDL_RWFromConstMem(ima.data(), static_cast<int>(ima.size())), 1);
    EXPECT_EQ(raw, nullptr);
    EXPECT_NE(decoded, nullptr) << Mix_GetError();
    EXPECT_NE(effect, nullptr) << Mix_GetError();
    // Mix_FreeMusic accepts the null that raw is expected to be. Music and chunk are freed before
    // Mix_CloseAudio, while the mixer is still open.
    Mix_FreeMusic(raw);
    Mix_FreeMusic(decoded);
    Mix_FreeChunk(effect);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
