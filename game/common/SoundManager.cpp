#include "game/common/SoundManager.h"

#include "engine/platform/AudioEngine.h"

namespace {

constexpr float kEffectPitch = 1.0f;
constexpr float kEffectPan = 0.0f;
constexpr float kEffectGain = 1.0f;

}  // namespace

void SoundManager::playBackgroundMusic(const std::string& name, bool loop)
{
    audio_.playBackgroundMusic(name, loop);
}

void SoundManager::pauseBackgroundMusic()
{
    audio_.pauseBackgroundMusic();
}

void SoundManager::playEffect(const std::string& name)
{
    audio_.playEffect(name, false, kEffectPitch, kEffectPan, kEffectGain);
}

void SoundManager::setSoundVolume(float volume)
{
    audio_.setEffectsVolume(volume);
}

void SoundManager::setMusicVolume(float volume)
{
    audio_.setBackgroundMusicVolume(volume);
}

void SoundManager::preloadEffect(const std::string& name)
{
    audio_.preloadEffect(name);
}

void SoundManager::preloadBackgroundMusic(const std::string& name)
{
    audio_.preloadBackgroundMusic(name);
}
