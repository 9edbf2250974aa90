#include "engine/platform/WavHeader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace engine {
namespace {

// "RIFF", its length, "WAVE".
constexpr std::size_t kRiffHeaderBytes = 12;
// A chunk's id and length.
constexpr std::size_t kChunkHeaderBytes = 8;
// A format chunk starts with its 16-bit tag.
constexpr std::size_t kTagBytes = 2;
// The format chunk of every WAV: tag, channels, rate, byte rate, block align, bits.
constexpr std::size_t kPlainFormatBytes = 16;
// An extensible format chunk up to the end of its subformat's GUID.
constexpr std::size_t kExtensibleFormatBytes = 40;
// Where the extension's size, samples per block and subformat sit in a format chunk.
constexpr std::size_t kExtensionSizeAt = 16;
constexpr std::size_t kSamplesPerBlockAt = 18;
constexpr std::size_t kCoefficientCountAt = 20;
constexpr std::size_t kSubformatAt = 24;
// The 14 bytes every standard subformat's GUID ends with, after its 16-bit format tag.
constexpr unsigned char kSubformatTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
// MS ADPCM: 7 header bytes a channel, 7 standard coefficient pairs at least, of 4 bytes each, and
// a predictor byte that reaches the first 256 only.
constexpr int kMsAdpcmHeaderBytes = 7;
constexpr std::size_t kMsAdpcmFirstCoefficientAt = 22;
constexpr std::size_t kFewestCoefficients = 7;
constexpr std::size_t kMostCoefficients = 256;
constexpr std::size_t kCoefficientBytes = 4;
// IMA ADPCM: 4 header bytes a channel, data in 4-byte words a channel.
constexpr int kImaAdpcmHeaderBytes = 4;
constexpr int kAdpcmBits = 4;
constexpr int kAdpcmMostChannels = 2;

unsigned little16(const unsigned char* at)
{
    return static_cast<unsigned>(at[0]) | (static_cast<unsigned>(at[1]) << 8);
}

std::uint32_t little32(const unsigned char* at)
{
    return static_cast<std::uint32_t>(little16(at)) | (static_cast<std::uint32_t>(little16(at + 2)) << 16);
}

bool isChunk(const unsigned char* at, const char* id)
{
    return std::memcmp(at, id, 4) == 0;
}

// A format chunk's tag, or for an extensible one long enough to hold it, its subformat's.
int formatTag(const unsigned char* chunk, std::size_t length)
{
    const auto tag = static_cast<int>(little16(chunk));
    if (tag == WavHeader::kExtensible && length >= kSubformatAt + kTagBytes) {
        return static_cast<int>(little16(chunk + kSubformatAt));
    }
    return tag;
}

struct Chunk {
    const unsigned char* id;
    const unsigned char* body;
    std::size_t length;
};

// Hands `visit` each chunk after the RIFF header that ends by `end`, in order, until it returns
// false; a chunk that runs past `end` stops the walk, and where its length is comes back.
template <typename Visit>
std::optional<std::size_t> walkChunks(const std::vector<unsigned char>& bytes, std::size_t end, Visit visit)
{
    for (std::size_t at = kRiffHeaderBytes; at + kChunkHeaderBytes <= end;) {
        const unsigned char* chunk = bytes.data() + at;
        const std::size_t length = little32(chunk + 4);
        const std::size_t body = at + kChunkHeaderBytes;
        if (length > end - body) {
            return at + 4;
        }
        if (!visit(Chunk{chunk, chunk + kChunkHeaderBytes, length})) {
            return std::nullopt;
        }
        // Chunks are padded to an even length; the pad of the last may be missing.
        at = body + length + (length & 1u);
    }
    return std::nullopt;
}

}  // namespace

bool WavHeader::isWave(const std::vector<unsigned char>& bytes)
{
    return bytes.size() >= kRiffHeaderBytes && isChunk(bytes.data(), "RIFF") && isChunk(bytes.data() + 8, "WAVE");
}

std::optional<WavHeader> WavHeader::read(const std::vector<unsigned char>& bytes, std::string& failure)
{
    if (!isWave(bytes)) {
        failure = "not a RIFF/WAVE file";
        return std::nullopt;
    }
    const std::size_t riffEnd = kChunkHeaderBytes + little32(bytes.data() + 4);
    if (riffEnd > bytes.size() || riffEnd < kRiffHeaderBytes) {
        failure = "its RIFF length claims more bytes than the file has";
        return std::nullopt;
    }
    WavHeader header;
    header.riffEnd_ = riffEnd;
    if (!header.readChunks(bytes, failure)) {
        return std::nullopt;
    }
    if (header.dataBytes_ < static_cast<std::size_t>(header.blockAlign_)) {
        failure = "no whole sample frame";
        return std::nullopt;
    }
    return header;
}

std::optional<WavHeader::Outline> WavHeader::outline(const std::vector<unsigned char>& bytes)
{
    if (!isWave(bytes)) {
        return std::nullopt;
    }
    Outline outline;
    outline.cutLengthAt = walkChunks(bytes, bytes.size(), [&outline](const Chunk& chunk) {
        if (isChunk(chunk.id, "fmt ") && chunk.length >= kTagBytes && !outline.format) {
            outline.format = formatTag(chunk.body, chunk.length);
        }
        return true;
    });
    return outline;
}

// Every chunk must lie inside the RIFF chunk, the ones after the samples too: SDL_mixer's music
// reader walks them all.
bool WavHeader::readChunks(const std::vector<unsigned char>& bytes, std::string& failure)
{
    bool formatSeen = false;
    bool dataSeen = false;
    bool refused = false;
    const std::optional<std::size_t> cut = walkChunks(bytes, riffEnd_, [&](const Chunk& chunk) {
        if (isChunk(chunk.id, "fmt ") && formatSeen) {
            // SDL's reader takes the first format, SDL_mixer's music reader the last: only one
            // of them would be checked.
            refused = true;
            failure = "a second format chunk";
        } else if (isChunk(chunk.id, "fmt ")) {
            formatSeen = true;
            refused = !readFormat(chunk.body, chunk.length, failure);
        } else if (isChunk(chunk.id, "data") && !dataSeen) {
            refused = !formatSeen;
            if (refused) {
                failure = "its samples come before their format";
            }
            dataBytes_ = chunk.length;
            dataSeen = true;
        }
        return !refused;
    });
    if (cut) {
        failure = "a chunk claims more bytes than the file has";
        return false;
    }
    if (!refused && !dataSeen) {
        failure = formatSeen ? "no data chunk" : "no format chunk";
    }
    return !refused && dataSeen;
}

bool WavHeader::readFormat(const unsigned char* chunk, std::size_t length, std::string& failure)
{
    if (length < kPlainFormatBytes) {
        failure = "a format chunk too short";
        return false;
    }
    channels_ = static_cast<int>(little16(chunk + 2));
    sampleRate_ = static_cast<long>(little32(chunk + 4));
    blockAlign_ = static_cast<int>(little16(chunk + 12));
    bitsPerSample_ = static_cast<int>(little16(chunk + 14));
    if (little16(chunk) == kExtensible &&
        (length < kExtensibleFormatBytes || little16(chunk + kExtensionSizeAt) < kExtensibleFormatBytes - 18 ||
         std::memcmp(chunk + kSubformatAt + kTagBytes, kSubformatTail, sizeof kSubformatTail) != 0)) {
        failure = "a broken extensible format";
        return false;
    }
    format_ = formatTag(chunk, length);
    if (channels_ < 1 || channels_ > kMostChannels) {
        failure = std::to_string(channels_) + " channels (1 to " + std::to_string(kMostChannels) + " play)";
        return false;
    }
    if (sampleRate_ < kLowestRate || sampleRate_ > kHighestRate) {
        failure = "a sample rate of " + std::to_string(sampleRate_) + " Hz (8 to 192 kHz play)";
        return false;
    }
    return checkSampleLayout(chunk, length, failure);
}

// Bits and block alignment as each format defines them, so no decoder divides by a zero or
// reads a block past its end.
bool WavHeader::checkSampleLayout(const unsigned char* chunk, std::size_t length, std::string& failure)
{
    const int bits = bitsPerSample_;
    const int frameBytes = channels_ * bits / 8;
    const bool hasExtension = length >= kSamplesPerBlockAt + 2 && little16(chunk + kExtensionSizeAt) >= 2;
    const int declaredPerBlock = hasExtension ? static_cast<int>(little16(chunk + kSamplesPerBlockAt)) : 0;
    switch (format_) {
    case kPcm:
        if ((bits == 8 || bits == 16 || bits == 24 || bits == 32) && blockAlign_ == frameBytes) {
            return true;
        }
        failure = "PCM of " + std::to_string(bits) + " bits in blocks of " + std::to_string(blockAlign_) + " bytes";
        return false;
    case kIeeeFloat:
        if (bits == 32 && blockAlign_ == frameBytes) {
            return true;
        }
        failure = "float samples of " + std::to_string(bits) + " bits in blocks of " + std::to_string(blockAlign_) + " bytes";
        return false;
    case kALaw:
    case kMuLaw:
        if (bits == 8 && blockAlign_ == frameBytes) {
            return true;
        }
        failure = "companded samples of " + std::to_string(bits) + " bits in blocks of " + std::to_string(blockAlign_) + " bytes";
        return false;
    case kMsAdpcm: {
        const int header = kMsAdpcmHeaderBytes * channels_;
        const std::size_t coefficients =
            length >= kMsAdpcmFirstCoefficientAt ? std::min<std::size_t>(little16(chunk + kCoefficientCountAt), kMostCoefficients) : 0;
        const int most = blockAlign_ > header ? (blockAlign_ - header) * 8 / (kAdpcmBits * channels_) + 2 : 0;
        framesPerBlock_ = declaredPerBlock == 0 ? most : declaredPerBlock;
        const bool coefficientsFit = coefficients >= kFewestCoefficients &&
                                     length >= kMsAdpcmFirstCoefficientAt + coefficients * kCoefficientBytes &&
                                     little16(chunk + kExtensionSizeAt) >= 4 + coefficients * kCoefficientBytes;
        if (bits == kAdpcmBits && channels_ <= kAdpcmMostChannels && coefficientsFit && blockAlign_ > header &&
            blockAlign_ % channels_ == 0 && framesPerBlock_ >= 2 && framesPerBlock_ <= most) {
            return true;
        }
        failure = "a broken MS ADPCM layout";
        return false;
    }
    case kImaAdpcm: {
        const int header = kImaAdpcmHeaderBytes * channels_;
        const int most = blockAlign_ > header ? (blockAlign_ - header) * 8 / (kAdpcmBits * channels_) + 1 : 0;
        framesPerBlock_ = declaredPerBlock == 0 ? most : declaredPerBlock;
        if (bits == kAdpcmBits && blockAlign_ > header && blockAlign_ % header == 0 && framesPerBlock_ >= 1 &&
            framesPerBlock_ <= most) {
            return true;
        }
        failure = "a broken IMA ADPCM layout";
        return false;
    }
    default:
        failure = "sample format " + std::to_string(format_) + " (PCM, float, A-law, mu-law, MS or IMA ADPCM play)";
        return false;
    }
}

std::size_t WavHeader::frameCount() const
{
    const std::size_t blocks = (dataBytes_ + static_cast<std::size_t>(blockAlign_) - 1) / static_cast<std::size_t>(blockAlign_);
    return blocks * static_cast<std::size_t>(framesPerBlock_);
}

std::size_t WavHeader::convertedBytes(long deviceRate, int deviceChannels, int deviceBytesPerSample) const
{
    const long double frames = static_cast<long double>(frameCount()) * deviceRate / sampleRate_;
    return static_cast<std::size_t>(frames + 1.0L) * static_cast<std::size_t>(deviceChannels * deviceBytesPerSample);
}

}  // namespace engine
