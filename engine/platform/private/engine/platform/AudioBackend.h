#pragma once

#include <string>

namespace engine {

// Where AudioEngine sends its calls: a real mixer or the silent recorder. Volumes are in [0, 1].
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void playMusic(const std::string& name, bool loop) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void stopMusic() = 0;
    virtual void preloadMusic(const std::string& name) = 0;
    virtual void setMusicVolume(float volume) = 0;

    // Returns an id above 0, or 0 when the effect cannot play.
    virtual unsigned playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stopAllEffects() = 0;
    virtual void preloadEffect(const std::string& name) = 0;
    virtual void setEffectsVolume(float volume) = 0;

    // Work a real backend can do on a worker thread before the preload or first play of a sound;
    // nothing to do for a silent one, which records the preload itself when it comes.
    virtual void prefetchMusic(const std::string&) {}
    virtual void prefetchEffect(const std::string&) {}

    // Backgrounded, a real device pauses whenever nothing sounds and wakes for any sound asked for.
    virtual void setBackgrounded(bool) {}
    // Pauses the backgrounded device once the last sound has ended.
    virtual void pauseIfSilent() {}
    virtual bool isDevicePaused() const { return false; }
};

}  // namespace engine
