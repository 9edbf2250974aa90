#pragma once

#include <string>

// The game's one way to its sounds: thin calls into the engine's audio engine.
class SoundManager {
public:
    SoundManager() = delete;

    static void playBackgroundMusic(const std::string& name, bool loop);
    // Once, not looping, at normal pitch, centred, full gain.
    static void playEffect(const std::string& name);
    static void setSoundVolume(float volume);
    static void setMusicVolume(float volume);
    static void preloadEffect(const std::string& name);
    static void preloadBackgroundMusic(const std::string& name);
};
