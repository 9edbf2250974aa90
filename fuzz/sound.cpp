// A sound file as the game plays it: as an effect (decoded whole and converted to the device's
// format) and as music (streamed; the splash preloads it), through the real SDL_mixer on SDL's
// silent dummy device. The same bytes go under a .wav and an .mp3 name, as the game's own files
// are named, so every header check runs whatever the name says.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/SdlMixerBackend.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Opening and closing the device costs a buffer's worth of real time, so one mixer serves many
// inputs, each under names of its own (the backend keeps what it loaded by name), and is opened
// afresh now and then to let go of them.
constexpr unsigned kInputsPerMixer = 200;

std::unique_ptr<engine::SdlMixerBackend> mixer;
unsigned inputsOnMixer = 0;

engine::SdlMixerBackend* freshEnoughMixer()
{
    if (!mixer || ++inputsOnMixer >= kInputsPerMixer) {
        mixer.reset();
        std::string failure;
        mixer = engine::SdlMixerBackend::open(failure);
        inputsOnMixer = 0;
    }
    return mixer.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    engine::SdlMixerBackend* backend = freshEnoughMixer();
    if (!backend) {
        return 0;
    }
    static unsigned long input = 0;
    const std::string stem = std::to_string(++input);
    const fuzz::ScratchTree& tree = fuzz::ScratchTree::get();
    tree.useAsResources();
    tree.write("res/" + stem + ".wav", data, size);
    tree.write("res/" + stem + ".mp3", data, size);

    backend->preloadEffect(stem + ".wav");
    backend->playEffect(stem + ".wav", false, 1.0f, 0.3f, 1.0f);
    backend->preloadMusic(stem + ".mp3");
    backend->playMusic(stem + ".mp3", true);
    backend->playMusic(stem + ".wav", false);
    backend->stopMusic();
    backend->stopAllEffects();
    tree.remove("res/" + stem + ".wav");
    tree.remove("res/" + stem + ".mp3");
    return 0;
}
