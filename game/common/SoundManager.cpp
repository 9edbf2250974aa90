#include "game/common/SoundManager.h"

#include "engine/platform/AudioEngine.h"

namespace {

constexpr float kEffectPitch = 1.0f;
constexpr float kEffectPan = 0.0f;
constexpr float kEffectGain = 1.0f;

}  // namespace

void SoundManager::playBackgroundMusic(const std::string& name, bool loop)
{
    engine::AudioEngine::getInstance()->playBackgroundMusic(name, loop);
}

void SoundManager::playEffect(const std::string& name)
{
    engine::AudioEngine::getInstance()->playEffect(name, false, kEffectPitch, kEffectPan, kEffectGain);
}

void SoundManager::setSoundVolume(float volume)
{
    engine::AudioEngine::getInstance()->setEffectsVolume(volume);
}

void SoundManager::setMusicVolume(float volume)
{
    engine::AudioEngine::getInstance()->setBackgroundMusicVolume(volume);
}

void SoundManager::preloadEffect(const std::string& name)
{
    engine::AudioEngine::getInstance()->preloadEffect(name);
}

void SoundManager::preloadBackgroundMusic(const std::string& name)
{
    engine::AudioEngine::getInstance()->preloadBackgroundMusic(name);
}
