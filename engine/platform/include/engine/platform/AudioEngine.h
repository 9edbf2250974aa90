#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend;
class DecodeBudget;
class DecodeWorkers;
class FileSystem;
class RecordingBackend;

// Background music and sound effects by bare file name (resolved through FileSystem).
// It starts on the silent recording backend, which plays nothing and records every call with the
// clock's time (the engine context hands it the Director's total virtual time); the app shell
// switches to real sound with useMixerBackend(), which falls back to recording, with a log line,
// when no device opens.
// Volumes are clamped to [0, 1].
class AudioEngine {
public:
    using Clock = std::function<double()>;

    // The real backend reads through `files`, decodes within `budget` and ahead on `workers`; all
    // must outlive it.
    AudioEngine(const FileSystem& files, DecodeBudget& budget, DecodeWorkers& workers);
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Silent; with a logPath each call is also appended to that file as it happens (--audio-log).
    void useRecordingBackend(const std::string& logPath = "");
    // Real output on SDL_mixer; returns false when it fell back to recording.
    bool useMixerBackend();
    bool isRecording() const;
    // The recorded lines, e.g. "0.50 effect error.wav"; empty on the real backend.
    std::vector<std::string> recordedCalls() const;
    void clearRecordedCalls();
    // Where recorded times come from; without a clock every call is recorded at 0.
    void setClock(Clock clock);
    // Closes the device and goes back to a fresh recording backend with full volumes.
    void end();

    void playBackgroundMusic(const std::string& name, bool loop);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void stopBackgroundMusic();
    void preloadBackgroundMusic(const std::string& name);
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    // Returns an id above 0, or 0 when nothing plays (missing or undecodable file).
    unsigned playEffect(const std::string& name, bool loop, float pitch, float pan, float gain);
    void stopAllEffects();
    void preloadEffect(const std::string& name);
    void setEffectsVolume(float volume);
    float getEffectsVolume() const;

    // Reads (and for an effect decodes) the file on a worker thread, so that its preload or first
    // play later only picks it up. Not a call of its own: the silent backend records nothing for it.
    void prefetchBackgroundMusic(const std::string& name);
    void prefetchEffect(const std::string& name);

    // While the app is in the background the device is paused whenever nothing sounds (paused music
    // is silence), so SDL's audio thread does no mixing; an effect or music the game asks for wakes
    // it at once. The platform glue calls pauseIfSilent now and then while backgrounded, so the
    // device pauses once the last effect has ended.
    void setBackgrounded(bool backgrounded);
    void pauseIfSilent();
    // False on the silent backend, which has no device.
    bool isDevicePaused() const;

private:
    double now() const;

    const FileSystem& files_;
    DecodeBudget& budget_;
    DecodeWorkers& workers_;
    std::unique_ptr<AudioBackend> backend_;
    RecordingBackend* recording_ = nullptr;
    Clock clock_;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    // Handed to a backend chosen later (the desktop opens its mixer after the first frame).
    bool backgrounded_ = false;
};

}  // namespace engine
