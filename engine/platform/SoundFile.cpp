#include "engine/platform/SoundFile.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/platform/WavHeader.h"

namespace engine {
namespace {

// An ID3v2 tag, or an MPEG audio frame's sync word with a layer set.
bool isMp3(const std::vector<unsigned char>& bytes)
{
    const bool tagged = std::memcmp(bytes.data(), "ID3", 3) == 0;
    const bool frame = bytes[0] == 0xff && (bytes[1] & 0xe0) == 0xe0 && (bytes[1] & 0x06) != 0;
    return tagged || frame;
}

void putLittle(std::vector<unsigned char>& bytes, std::uint32_t value, int count)
{
    for (int i = 0; i < count; ++i) {
        bytes.push_back(static_cast<unsigned char>((value >> (8 * i)) & 0xffu));
    }
}

void putId(std::vector<unsigned char>& bytes, const char* id)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(id[i]));
    }
}

// A plain PCM WAV around samples SDL decoded (16-bit, in the file's rate and channels).
std::vector<unsigned char> pcmWave(const SDL_AudioSpec& spec, const Uint8* samples, Uint32 length)
{
    constexpr std::uint32_t kFormatBytes = 16;
    constexpr int kBytesPerSample = 2;
    const auto blockAlign = static_cast<std::uint32_t>(spec.channels * kBytesPerSample);
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + length);
    putId(bytes, "RIFF");
    putLittle(bytes, 4 + 8 + kFormatBytes + 8 + length, 4);
    putId(bytes, "WAVE");
    putId(bytes, "fmt ");
    putLittle(bytes, kFormatBytes, 4);
    putLittle(bytes, static_cast<std::uint32_t>(WavHeader::kPcm), 2);
    putLittle(bytes, spec.channels, 2);
    putLittle(bytes, static_cast<std::uint32_t>(spec.freq), 4);
    putLittle(bytes, static_cast<std::uint32_t>(spec.freq) * blockAlign, 4);
    putLittle(bytes, blockAlign, 2);
    putLittle(bytes, 8 * kBytesPerSample, 2);
    putId(bytes, "data");
    putLittle(bytes, length, 4);
    bytes.insert(bytes.end(), samples, samples + length);
    return bytes;
}

}  // namespace

std::optional<std::vector<unsigned char>> SoundFile::streamable(std::vector<unsigned char> bytes,
                                                                DecodeBudget::Reservation& budget, std::string& failure)
{
    constexpr int kBytesPerSample = 2;
    const std::optional<WavHeader> header = WavHeader::read(bytes, failure);
    if (!header || (header->format() != WavHeader::kMsAdpcm && header->format() != WavHeader::kImaAdpcm)) {
        return bytes;
    }
    const std::size_t decodedBytes = header->frameCount() * static_cast<std::size_t>(header->channels() * kBytesPerSample);
    std::optional<DecodeBudget::Reservation> taken = DecodeBudget::getInstance()->reserve(decodedBytes, failure);
    if (!taken) {
        return std::nullopt;
    }
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!SDL_LoadWAV_RW(source, 1, &spec, &samples, &length)) {
        failure = SDL_GetError();
        return std::nullopt;
    }
    if (spec.format != AUDIO_S16LSB || length > decodedBytes) {
        SDL_FreeWAV(samples);
        failure = "its samples did not decode as its header said";
        return std::nullopt;
    }
    std::vector<unsigned char> pcm = pcmWave(spec, samples, length);
    SDL_FreeWAV(samples);
    budget = std::move(*taken);
    return pcm;
}

std::optional<SoundFile::Kind> SoundFile::check(const std::vector<unsigned char>& bytes, std::string& failure)
{
    if (bytes.size() < kFewestBytes) {
        failure = "only " + std::to_string(bytes.size()) + " bytes";
        return std::nullopt;
    }
    if (WavHeader::isWave(bytes)) {
        return WavHeader::read(bytes, failure) ? std::optional<Kind>(Kind::Wave) : std::nullopt;
    }
    if (isMp3(bytes)) {
        return Kind::Mp3;
    }
    failure = "not a WAV or MP3 sound";
    return std::nullopt;
}

void SoundFile::dropBytesAfterRiff(std::vector<unsigned char>& bytes)
{
    std::string failure;
    if (const std::optional<WavHeader> header = WavHeader::read(bytes, failure)) {
        bytes.resize(header->riffEnd());
    }
}

std::optional<std::size_t> SoundFile::convertedBytes(const std::vector<unsigned char>& bytes, long deviceRate,
                                                     int deviceChannels, int deviceBytesPerSample)
{
    std::string failure;
    const std::optional<WavHeader> header = WavHeader::read(bytes, failure);
    if (!header) {
        return std::nullopt;
    }
    return header->convertedBytes(deviceRate, deviceChannels, deviceBytesPerSample);
}

}  // namespace engine
