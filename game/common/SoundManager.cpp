#include "game/common/SoundManager.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"

namespace {

constexpr float kEffectPitch = 1.0f;
constexpr float kEffectPan = 0.0f;
constexpr float kEffectGain = 1.0f;

}  // namespace

void SoundManager::playBackgroundMusic(const std::string& name, bool loop)
{
    engine::EngineContext::current().audio().playBackgroundMusic(name, loop);
}

void SoundManager::playEffect(const std::string& name)
{
    engine::EngineContext::current().audio().playEffect(name, false, kEffectPitch, kEffectPan, kEffectGain);
}

void SoundManager::setSoundVolume(float volume)
{
    engine::EngineContext::current().audio().setEffectsVolume(volume);
}

void SoundManager::setMusicVolume(float volume)
{
    engine::EngineContext::current().audio().setBackgroundMusicVolume(volume);
}

void SoundManager::preloadEffect(const std::string& name)
{
    engine::EngineContext::current().audio().preloadEffect(name);
}

void SoundManager::preloadBackgroundMusic(const std::string& name)
{
    engine::EngineContext::current().audio().preloadBackgroundMusic(name);
}
