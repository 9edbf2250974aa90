#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A sound file's bytes, judged by what they are (not by the file's name) before SDL_mixer sees
// them: the game plays WAV (its header checked by WavHeader) and MP3. Anything shorter than a
// RIFF header is refused outright: SDL_mixer leaks on it.
class SoundFile {
public:
    enum class Kind { Wave, Mp3 };

    static constexpr std::size_t kFewestBytes = 12;

    // What the bytes are, or nothing (and why in `failure`) when SDL_mixer must not read them.
    static std::optional<Kind> check(const std::vector<unsigned char>& bytes, std::string& failure);
    // Bytes a WAV effect takes once converted to the device's format; nothing for MP3, whose
    // length only its decoding tells.
    // A WAV ends where its RIFF chunk says: SDL_mixer's music reader walks on past it to the end of
    // the file and allocates whatever a chunk there claims, so the bytes after it are dropped.
    static void dropBytesAfterRiff(std::vector<unsigned char>& bytes);
    // Bytes a compressed (ADPCM) WAV decodes to as 16-bit PCM, which SDL_mixer's music reader
    // needs (StreamableWave); 0 for any other sound.
    static std::size_t decodedMusicBytes(const std::vector<unsigned char>& bytes);
    static std::optional<std::size_t> convertedBytes(const std::vector<unsigned char>& bytes, long deviceRate,
                                                     int deviceChannels, int deviceBytesPerSample);
};

}  // namespace engine
