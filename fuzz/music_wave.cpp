// A music file as the mixer backend prepares it for SDL_mixer's music reader: StreamableWave decodes
// a compressed WAV to PCM through SDL's WAV reader. Whatever it rewrites must read back whole.
// (The music reader's own handling of hostile headers is the WAV header check's to guard.)
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/StreamableWave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<unsigned char> input(data, data + size);
    std::string failure;
    const std::vector<unsigned char> music = engine::StreamableWave::from(input, failure);
    if (music.empty() || music == input) {
        return 0;
    }
    SDL_AudioSpec spec;
    Uint8* samples = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(music.data(), static_cast<int>(music.size())), 1, &spec, &samples, &length)) {
        std::abort();  // a rewritten file SDL cannot read back
    }
    SDL_FreeWAV(samples);
    return 0;
}
