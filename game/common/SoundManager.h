#pragma once

#include <string>

namespace engine {
class AudioEngine;
}  // namespace engine

// The game's one way to its sounds: thin calls into its engine's audio engine.
class SoundManager {
public:
    explicit SoundManager(engine::AudioEngine& audio) : audio_(audio) {}

    void playBackgroundMusic(const std::string& name, bool loop);
    void pauseBackgroundMusic();
    // Once, not looping, at normal pitch, centred, full gain.
    void playEffect(const std::string& name);
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);
    void preloadEffect(const std::string& name);
    void preloadBackgroundMusic(const std::string& name);

private:
    engine::AudioEngine& audio_;
};
