#pragma once

#include <memory>
#include <string>

#include "engine/platform/AudioBackend.h"
#include "engine/platform/DecodeSources.h"
#include "engine/platform/SoftLimiter.h"

namespace engine {

// Real sound through SDL_mixer: WAV and MP3, read through FileSystem by bare name and kept decoded
// once loaded. A missing or undecodable file logs one line and stays silent. SDL_mixer cannot
// change pitch, so the pitch argument is accepted and ignored. The device mixes in float, and a soft
// limiter on the mixed output keeps stacked sounds from clipping.
class SdlMixerBackend : public AudioBackend {
public:
    // Opens the default audio device; null (and the reason) when none opens. Sounds are read and
    // decoded with `sources`.
    static std::unique_ptr<SdlMixerBackend> open(const DecodeSources& sources, std::string& failure);
    ~SdlMixerBackend() override;

    void playMusic(const std::string& name, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void preloadMusic(const std::string& name) override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& name) override;
    void setEffectsVolume(float volume) override;

    // With worker threads: music is read ahead (SDL_mixer opens its decoders lazily, which is not
    // safe off the main thread); a WAV effect is also decoded and converted to the device's format.
    void prefetchMusic(const std::string& name) override;
    void prefetchEffect(const std::string& name) override;

    void setBackgrounded(bool backgrounded) override;
    void pauseIfSilent() override;
    bool isDevicePaused() const override;

private:
    SdlMixerBackend(const DecodeSources& sources, unsigned device);
    void installLimiter();
    void wakeDevice();

    struct Sounds;
    std::unique_ptr<Sounds> sounds_;
    std::unique_ptr<SoftLimiter> limiter_;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
    // The device SDL_mixer opened (0 when it could not be told), and whether the app is in the background.
    unsigned device_;
    bool backgrounded_ = false;
};

}  // namespace engine
