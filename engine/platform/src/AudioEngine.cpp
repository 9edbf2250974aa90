#include "engine/platform/AudioEngine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/AudioBackend.h"
#include "engine/platform/RecordingBackend.h"
#include "engine/platform/SdlMixerBackend.h"

namespace engine {

AudioEngine::AudioEngine(const FileSystem& files, DecodeBudget& budget, DecodeWorkers& workers)
    : files_(files), budget_(budget), workers_(workers)
{
    useRecordingBackend();
}

AudioEngine::~AudioEngine() = default;

void AudioEngine::useRecordingBackend(const std::string& logPath)
{
    auto recording = std::make_unique<RecordingBackend>([this] { return now(); }, logPath);
    recording_ = recording.get();
    backend_ = std::move(recording);
}

bool AudioEngine::useMixerBackend()
{
    backend_.reset();
    recording_ = nullptr;
    std::string failure;
    std::unique_ptr<SdlMixerBackend> mixer = SdlMixerBackend::open(DecodeSources{files_, budget_, workers_}, failure);
    if (!mixer) {
        Log::write("AudioEngine: no audio device (%s); sounds are silent", failure.c_str());
        useRecordingBackend();
        return false;
    }
    mixer->setMusicVolume(musicVolume_);
    mixer->setEffectsVolume(effectsVolume_);
    // A device opened while the app is away starts paused, as one open before it would be.
    if (backgrounded_) {
        mixer->setBackgrounded(true);
    }
    backend_ = std::move(mixer);
    return true;
}

bool AudioEngine::isRecording() const
{
    return recording_ != nullptr;
}

std::vector<std::string> AudioEngine::recordedCalls() const
{
    return recording_ ? recording_->lines() : std::vector<std::string>();
}

void AudioEngine::clearRecordedCalls()
{
    if (recording_) {
        recording_->clearLines();
    }
}

void AudioEngine::setClock(Clock clock)
{
    clock_ = std::move(clock);
}

void AudioEngine::end()
{
    musicVolume_ = 1.0f;
    effectsVolume_ = 1.0f;
    backgrounded_ = false;
    backend_.reset();
    useRecordingBackend();
}

double AudioEngine::now() const
{
    return clock_ ? clock_() : 0.0;
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop)
{
    backend_->playMusic(name, loop);
}

void AudioEngine::pauseBackgroundMusic()
{
    backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    backend_->resumeMusic();
}

void AudioEngine::stopBackgroundMusic()
{
    backend_->stopMusic();
}

void AudioEngine::preloadBackgroundMusic(const std::string& name)
{
    backend_->preloadMusic(name);
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setMusicVolume(musicVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const
{
    return musicVolume_;
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain)
{
    return backend_->playEffect(name, loop, pitch, pan, gain);
}

void AudioEngine::stopAllEffects()
{
    backend_->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& name)
{
    backend_->preloadEffect(name);
}

void AudioEngine::setEffectsVolume(float volume)
{
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getEffectsVolume() const
{
    return effectsVolume_;
}

void AudioEngine::prefetchBackgroundMusic(const std::string& name)
{
    backend_->prefetchMusic(name);
}

void AudioEngine::prefetchEffect(const std::string& name)
{
    backend_->prefetchEffect(name);
}

}  // namespace engine

namespace engine {

void AudioEngine::setBackgrounded(bool backgrounded)
{
    backgrounded_ = backgrounded;
    backend_->setBackgrounded(backgrounded);
}

void AudioEngine::pauseIfSilent()
{
    backend_->pauseIfSilent();
}

bool AudioEngine::isDevicePaused() const
{
    return backend_->isDevicePaused();
}

}  // namespace engine
