#include "engine/platform/StreamableWave.h"

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/platform/WavHeader.h"

namespace engine {
namespace {

// Rates a device can be asked to convert from; SDL_mixer's resampler fails on far-out ones.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 384000;

void writeLe(std::vector<unsigned char>& out, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

bool musicReaderTakes(int format)
{
    return format == WavHeader::kPcm || format == WavHeader::kIeeeFloat || format == WavHeader::kALaw ||
           format == WavHeader::kMuLaw;
}

// A chunk cut short is read as far as it goes, as the music reader reads a cut PCM file. SDL's
// reader would first allocate what the chunk claims: gigabytes, for a few hostile bytes.
void shortenToTheEnd(std::vector<unsigned char>& bytes, std::size_t lengthAt)
{
    const auto remaining = static_cast<std::uint32_t>(bytes.size() - (lengthAt + 4));
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[lengthAt + i] = static_cast<unsigned char>(remaining >> (8 * i));
    }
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
    writeLe(out, SDL_AUDIO_ISFLOAT(spec.format) ? WavHeader::kIeeeFloat : WavHeader::kPcm, 2);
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
    const std::optional<WavHeader::Outline> outline = WavHeader::outline(bytes);
    if (!outline || !outline->format || musicReaderTakes(*outline->format)) {
        return bytes;
    }
    if (outline->cutLengthAt) {
        shortenToTheEnd(bytes, *outline->cutLengthAt);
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
