#include "engine/platform/SoundFile.h"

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

}  // namespace

std::size_t SoundFile::decodedMusicBytes(const std::vector<unsigned char>& bytes)
{
    constexpr std::size_t kBytesPerSample = 2;
    std::string failure;
    const std::optional<WavHeader> header = WavHeader::read(bytes, failure);
    if (!header || (header->format() != WavHeader::kMsAdpcm && header->format() != WavHeader::kImaAdpcm)) {
        return 0;
    }
    return header->frameCount() * static_cast<std::size_t>(header->channels()) * kBytesPerSample;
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
