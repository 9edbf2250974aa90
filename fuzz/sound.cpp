// A sound file as the game plays it: as an effect (decoded whole and converted to the device's
// format) and as music (streamed; the splash preloads it), through the real SDL_mixer on SDL's
// silent dummy device. The same bytes go under a .wav and an .mp3 name, as the game's own files
// are named, so every header check runs whatever the name says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/platform/SdlMixerBackend.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The device stays open for the whole run, in the backend's own format, so that each input's backend
// only adds to SDL_mixer's count of openings: closing the device costs a buffer of real time.
bool keepDeviceOpen()
{
    static const bool open = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
                             Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) == 0;
    return open;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    engine::EngineContext& context = tree.useAsResources();
    tree.write("res/effect.wav", data, size);
    tree.write("res/music.mp3", data, size);

    // A fresh backend for each input: it keeps what it loaded, by name, until it closes.
    std::string failure;
    std::unique_ptr<engine::SdlMixerBackend> backend = keepDeviceOpen() ? engine::SdlMixerBackend::open(context.decodeSources(), failure) : nullptr;
    if (!backend) {
        return 0;
    }

    backend->preloadEffect("effect.wav");
    backend->playEffect("effect.wav", false, 1.0f, 0.3f, 1.0f);
    backend->preloadMusic("music.mp3");
    backend->playMusic("music.mp3", true);
    backend->playMusic("effect.wav", false);
    backend->stopMusic();
    backend->stopAllEffects();
    return 0;
}
