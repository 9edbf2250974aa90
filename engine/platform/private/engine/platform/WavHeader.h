#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a RIFF/WAVE file says about its samples, read and checked before SDL_mixer sees the bytes:
// its WAV readers divide by the channel count, allocate by the chunk sizes and resample whatever
// rate the file names, so a few hostile header bytes crash, abort or ask for hundreds of megabytes.
// Accepted: PCM (8, 16, 24 or 32 bits), IEEE float (32 bits), A-law and mu-law (8 bits), MS ADPCM
// and IMA ADPCM (4 bits), each also inside WAVE_FORMAT_EXTENSIBLE; 1 to 8 channels (ADPCM as SDL decodes it); 8 to 192 kHz; every
// chunk inside the file, one "fmt " before the "data", and some samples.
class WavHeader {
public:
    static constexpr int kPcm = 0x0001;
    static constexpr int kMsAdpcm = 0x0002;
    static constexpr int kIeeeFloat = 0x0003;
    static constexpr int kALaw = 0x0006;
    static constexpr int kMuLaw = 0x0007;
    static constexpr int kImaAdpcm = 0x0011;
    static constexpr int kExtensible = 0xfffe;

    static constexpr int kMostChannels = 8;
    static constexpr long kLowestRate = 8000;
    static constexpr long kHighestRate = 192000;

    // Starts "RIFF", then "WAVE" at byte 8.
    static bool isWave(const std::vector<unsigned char>& bytes);
    // The header of a WAV file, or nothing (and why in `failure`) when it is not one SDL_mixer may read.
    static std::optional<WavHeader> read(const std::vector<unsigned char>& bytes, std::string& failure);

    // What a RIFF/WAVE file's chunks show, walked to the end of the file with none of read's checks:
    // the music decoder (StreamableWave) hands SDL's reader even a cut file, as far as it goes.
    struct Outline {
        // The tag of the first format chunk long enough to hold one (an extensible file's subformat).
        std::optional<int> format;
        // Where the length of a chunk cut off by the file's end is.
        std::optional<std::size_t> cutLengthAt;
    };
    // The outline of a RIFF/WAVE file, or nothing when the bytes are none.
    static std::optional<Outline> outline(const std::vector<unsigned char>& bytes);

    // The format the samples are in (an extensible file's subformat).
    int format() const { return format_; }
    int channels() const { return channels_; }
    long sampleRate() const { return sampleRate_; }
    // Bytes from the start of the file to the end of its RIFF chunk.
    std::size_t riffEnd() const { return riffEnd_; }
    // Sample frames in the data chunk (a part block counted whole).
    std::size_t frameCount() const;
    // Bytes the samples take once converted to a device's rate, channels and sample size.
    std::size_t convertedBytes(long deviceRate, int deviceChannels, int deviceBytesPerSample) const;

private:
    WavHeader() = default;
    bool readChunks(const std::vector<unsigned char>& bytes, std::string& failure);
    bool readFormat(const unsigned char* chunk, std::size_t length, std::string& failure);
    bool checkSampleLayout(const unsigned char* chunk, std::size_t length, std::string& failure);

    int format_ = 0;
    int channels_ = 0;
    long sampleRate_ = 0;
    int blockAlign_ = 0;
    int bitsPerSample_ = 0;
    // Frames per block: 1 for PCM and float, the ADPCM block's samples otherwise.
    int framesPerBlock_ = 1;
    std::size_t dataBytes_ = 0;
    std::size_t riffEnd_ = 0;
};

}  // namespace engine
