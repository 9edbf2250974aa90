#pragma once

#include <string>
#include <vector>

namespace engine {

// SDL_mixer's music reader streams uncompressed WAV only (PCM, float, A-law, mu-law), while SDL's
// own WAV reader also decodes ADPCM. A compressed music WAV is decoded once, whole, into the PCM
// WAV it would have been, so music can ship at a quarter of the size.
class StreamableWave {
public:
    // The bytes as they are when the music reader takes them (or they hold no WAV format at all);
    // otherwise a PCM WAV of the same sound, or nothing, with the reason, when SDL cannot decode it.
    static std::vector<unsigned char> from(std::vector<unsigned char> bytes, std::string& failure);
};

}  // namespace engine
