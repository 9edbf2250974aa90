#include "engine/platform/StreamableWave.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kALaw = 6;
constexpr std::uint16_t kMuLaw = 7;
constexpr std::uint16_t kExtensible = 0xFFFE;
constexpr std::size_t kRiffHeader = 12;
// Rates a device can be asked to convert from; SDL_mixer's resampler fails on far-out ones.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 384000;
constexpr std::size_t kChunkHeader = 8;
// An extensible format keeps its real tag in the first bytes of its sub-format GUID.
constexpr std::size_t kSubFormatAt = 24;

std::uint32_t readLe(const std::vector<unsigned char>& bytes, std::size_t at, int count)
{
    std::uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
    }
    return value;
}

void writeLe(std::vector<unsigned char>& out, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

struct WaveLayout {
    std::optional<std::uint16_t> tag;    // of the fmt chunk, when there is a readable one
    std::optional<std::size_t> cutSize;  // where the size of a chunk cut off by the file's end is
};

// Walks every chunk of a RIFF WAVE; nothing when the bytes are no RIFF WAVE at all.
std::optional<WaveLayout> layoutOf(const std::vector<unsigned char>& bytes)
{
    if (bytes.size() < kRiffHeader || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return std::nullopt;
    }
    WaveLayout layout;
    std::size_t at = kRiffHeader;
    while (bytes.size() - at >= kChunkHeader) {
        const std::size_t size = readLe(bytes, at + 4, 4);
        const std::size_t body = at + kChunkHeader;
        if (size > bytes.size() - body) {
            layout.cutSize = at + 4;
            break;
        }
        if (std::memcmp(bytes.data() + at, "fmt ", 4) == 0 && size >= 2 && !layout.tag) {
            layout.tag = static_cast<std::uint16_t>(readLe(bytes, body, 2));
            if (*layout.tag == kExtensible && size >= kSubFormatAt + 2) {
                layout.tag = static_cast<std::uint16_t>(readLe(bytes, body + kSubFormatAt, 2));
            }
        }
        at = body + size + (size & 1);  // chunks are padded to an even length
        if (at >= bytes.size()) {
            break;
        }
    }
    return layout;
}

bool musicReaderTakes(std::uint16_t tag)
{
    return tag == kPcm || tag == kFloat || tag == kALaw || tag == kMuLaw;
}

std::vector<unsigned char> pcmWave(const SDL_AudioSpec& spec, const Uint8* samples, Uint32 length)
{
    const std::uint32_t bits = SDL_AUDIO_BITSIZE(spec.format);
    const std::uint32_t frameBytes = spec.channels * bits / 8;
    std::vector<unsigned char> out;
    out.reserve(44 + length);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    writeLe(out, 36 + length, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    writeLe(out, 16, 4);
    writeLe(out, SDL_AUDIO_ISFLOAT(spec.format) ? kFloat : kPcm, 2);
    writeLe(out, spec.channels, 2);
    writeLe(out, static_cast<std::uint32_t>(spec.freq), 4);
    writeLe(out, static_cast<std::uint32_t>(spec.freq) * frameBytes, 4);
    writeLe(out, frameBytes, 2);
    writeLe(out, bits, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    writeLe(out, length, 4);
    out.insert(out.end(), samples, samples + length);
    return out;
}

}  // namespace

std::vector<unsigned char> StreamableWave::from(std::vector<unsigned char> bytes, std::string& failure)
{
    const std::optional<WaveLayout> layout = layoutOf(bytes);
    if (!layout || !layout->tag || musicReaderTakes(*layout->tag)) {
        return bytes;
    }
    // A chunk cut short is read as far as it goes, as the music reader reads a cut PCM file. SDL's
    // reader would first allocate what the chunk claims: gigabytes, for a few hostile bytes.
    if (layout->cutSize) {
        const std::size_t body = *layout->cutSize + 4;
        const auto remaining = static_cast<std::uint32_t>(bytes.size() - body);
        for (std::size_t i = 0; i < 4; ++i) {
            bytes[*layout->cutSize + i] = static_cast<unsigned char>(remaining >> (8 * i));
        }
    }
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(source, 1, &spec, &samples, &length)) {
        failure = SDL_GetError();
        return {};
    }
    if (length > UINT32_MAX - 36 || spec.freq < kLowestRate || spec.freq > kHighestRate || spec.channels == 0) {
        SDL_FreeWAV(samples);
        failure = "decoded sound too large or at an unplayable rate";
        return {};
    }
    std::vector<unsigned char> pcm = pcmWave(spec, samples, length);
    SDL_FreeWAV(samples);
    return pcm;
}

}  // namespace engine
