#pragma once

// Small files whose headers look right and lie: they are what a decoder trusts most and checks
// least. Shared by the engine's header tests and the broken-file runs.
#include <cstdint>
#include <string>
#include <vector>

namespace support {

using Bytes = std::vector<unsigned char>;

inline void putLittle16(Bytes& bytes, unsigned value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xffu));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xffu));
}

inline void putLittle32(Bytes& bytes, std::uint32_t value)
{
    putLittle16(bytes, value & 0xffffu);
    putLittle16(bytes, value >> 16);
}

inline void putText(Bytes& bytes, const char* text)
{
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(text[i]));
    }
}

// A WAV file's header fields; the defaults make a healthy 16-bit mono PCM file at 22050 Hz.
struct WavSpec {
    unsigned format = 1;
    unsigned channels = 1;
    std::uint32_t rate = 22050;
    unsigned blockAlign = 2;
    unsigned bits = 16;
    // Bytes after the 16 plain format bytes (an extension, its size first).
    Bytes extension;
    std::size_t dataBytes = 400;
    // When set, the length the data chunk claims instead of its real one.
    std::int64_t claimedDataBytes = -1;
    // Zero-filled ADPCM blocks decode to silence; PCM data too.
    bool dataFirst = false;
};

inline Bytes wav(const WavSpec& spec)
{
    Bytes format;
    putText(format, "fmt ");
    putLittle32(format, static_cast<std::uint32_t>(16 + spec.extension.size()));
    putLittle16(format, spec.format);
    putLittle16(format, spec.channels);
    putLittle32(format, spec.rate);
    putLittle32(format, spec.rate * spec.blockAlign);
    putLittle16(format, spec.blockAlign);
    putLittle16(format, spec.bits);
    format.insert(format.end(), spec.extension.begin(), spec.extension.end());
    Bytes data;
    putText(data, "data");
    putLittle32(data, spec.claimedDataBytes >= 0 ? static_cast<std::uint32_t>(spec.claimedDataBytes)
                                                 : static_cast<std::uint32_t>(spec.dataBytes));
    data.resize(data.size() + spec.dataBytes, 0);
    Bytes file;
    putText(file, "RIFF");
    putLittle32(file, static_cast<std::uint32_t>(4 + format.size() + data.size()));
    putText(file, "WAVE");
    const Bytes& first = spec.dataFirst ? data : format;
    const Bytes& second = spec.dataFirst ? format : data;
    file.insert(file.end(), first.begin(), first.end());
    file.insert(file.end(), second.begin(), second.end());
    return file;
}

// The extension of an IMA ADPCM format chunk: its size, then samples per block.
inline Bytes imaExtension(unsigned samplesPerBlock)
{
    Bytes extension;
    putLittle16(extension, 2);
    putLittle16(extension, samplesPerBlock);
    return extension;
}

// The extension of an MS ADPCM format chunk: size, samples per block, the 7 standard coefficients.
inline Bytes msAdpcmExtension(unsigned samplesPerBlock)
{
    static const int kCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
    Bytes extension;
    putLittle16(extension, 32);
    putLittle16(extension, samplesPerBlock);
    putLittle16(extension, 7);
    for (const auto& pair : kCoefficients) {
        putLittle16(extension, static_cast<unsigned>(pair[0]) & 0xffffu);
        putLittle16(extension, static_cast<unsigned>(pair[1]) & 0xffffu);
    }
    return extension;
}

// WAVE_FORMAT_EXTENSIBLE around `format`: size, valid bits (or samples per block), channel mask,
// and the subformat's GUID.
inline Bytes extensibleExtension(unsigned format, unsigned validBits, bool brokenGuid = false)
{
    static const unsigned char kTail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                          0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    Bytes extension;
    putLittle16(extension, 22);
    putLittle16(extension, validBits);
    putLittle32(extension, 0x4);
    putLittle16(extension, format);
    extension.insert(extension.end(), kTail, kTail + sizeof kTail);
    if (brokenGuid) {
        extension.back() ^= 0xffu;
    }
    return extension;
}

struct NamedBytes {
    std::string name;
    Bytes bytes;
};

// Sound files a player's copy of the game may hold, each refused before SDL_mixer sees it.
inline std::vector<NamedBytes> hostileSounds()
{
    WavSpec noChannels;
    noChannels.channels = 0;
    noChannels.blockAlign = 0;
    noChannels.dataBytes = 4;
    WavSpec manyChannels;
    manyChannels.channels = 256;
    manyChannels.blockAlign = 512;
    manyChannels.dataBytes = 7;
    WavSpec oneHertz;
    oneHertz.rate = 1;
    oneHertz.dataBytes = 2000;
    WavSpec negativeLength;
    negativeLength.claimedDataBytes = 0x80000010;
    WavSpec zeroBlocks;
    zeroBlocks.format = 0x11;
    zeroBlocks.bits = 4;
    zeroBlocks.blockAlign = 0;
    zeroBlocks.extension = imaExtension(0);
    WavSpec wrongGuid;
    wrongGuid.format = 0xfffe;
    wrongGuid.extension = extensibleExtension(1, 16, true);
    WavSpec dataFirst;
    dataFirst.dataFirst = true;
    return {
        {"no channels", wav(noChannels)},
        {"256 channels", wav(manyChannels)},
        {"1 Hz", wav(oneHertz)},
        {"negative data length", wav(negativeLength)},
        {"IMA ADPCM in blocks of 0 bytes", wav(zeroBlocks)},
        {"extensible with a foreign subformat", wav(wrongGuid)},
        {"samples before their format", wav(dataFirst)},
        {"11 bytes", Bytes{'R', 'I', 'F', 'F', 3, 0, 0, 0, 'W', 'A', 'V'}},
    };
}

inline void putBig32(Bytes& bytes, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.push_back(static_cast<unsigned char>((value >> shift) & 0xffu));
    }
}

// A PNG whose header declares `width` x `height` (8-bit RGBA) over a few bytes of image data.
inline Bytes pngDeclaring(std::uint32_t width, std::uint32_t height)
{
    Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    putBig32(bytes, 13);
    putText(bytes, "IHDR");
    putBig32(bytes, width);
    putBig32(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0});
    putBig32(bytes, 0);
    // A stored deflate block of a few zeros: far too little for the rows declared.
    const Bytes imageData{0x78, 0x01, 0x01, 0x08, 0x00, 0xf7, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x00, 0x00, 0x01};
    putBig32(bytes, static_cast<std::uint32_t>(imageData.size()));
    putText(bytes, "IDAT");
    bytes.insert(bytes.end(), imageData.begin(), imageData.end());
    putBig32(bytes, 0);
    putBig32(bytes, 0);
    putText(bytes, "IEND");
    putBig32(bytes, 0xae426082u);
    return bytes;
}

// A JPEG whose frame (`width` x `height`) sits behind a fill byte and a comment, where a reader
// that stops at the first run of markers does not look.
inline Bytes jpegDeclaring(unsigned width, unsigned height)
{
    Bytes bytes{0xff, 0xd8, 0xff, 0xfe, 0x00, 0x04, 'h', 'i', 0xff, 0xff, 0xc0, 0x00, 0x11, 0x08};
    bytes.push_back(static_cast<unsigned char>(height >> 8));
    bytes.push_back(static_cast<unsigned char>(height & 0xffu));
    bytes.push_back(static_cast<unsigned char>(width >> 8));
    bytes.push_back(static_cast<unsigned char>(width & 0xffu));
    bytes.insert(bytes.end(), {3, 1, 0x22, 0, 2, 0x11, 0, 3, 0x11, 0, 0xff, 0xd9});
    return bytes;
}

// Pictures that declare more than the game may decode.
inline std::vector<NamedBytes> hostilePictures()
{
    return {
        {"PNG of 8192 x 8192 with no image to speak of", pngDeclaring(8192, 8192)},
        {"PNG of 4000 x 3000, past one file's budget", pngDeclaring(4000, 3000)},
        {"JPEG of 20000 x 20000 behind a fill byte", jpegDeclaring(20000, 20000)},
        {"JPEG of 5000 x 5000 behind a fill byte", jpegDeclaring(5000, 5000)},
    };
}

}  // namespace support
