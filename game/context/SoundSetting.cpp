/*
 * Turns one stored flag into the audio engine's two volumes. switchTo sets both volumes and saves
 * the flag, while applyToAudio reads the flag and can only lower volumes.
 */
#include "game/context/SoundSetting.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "game/common/StoredKeys.h"

SoundSetting::SoundSetting(engine::KeyValueStore& store, engine::AudioEngine& audio) : store_(store), audio_(audio)
{
}

bool SoundSetting::isOn() const
{
    return store_.getBoolForKey(StoredKeys::kSoundOn, StoredKeys::kSoundOnDefault);
}

void SoundSetting::switchTo(bool on)
{
    if (on) {
        audio_.setBackgroundMusicVolume(1.0f);
        audio_.setEffectsVolume(1.0f);
    } else {
        audio_.setEffectsVolume(0.0f);
        audio_.setBackgroundMusicVolume(0.0f);
    }
    store_.setBoolForKey(StoredKeys::kSoundOn, on);
    store_.flush();
}

void SoundSetting::applyToAudio()
{
    // A setting that is on raises nothing here: volumes at 0 come back up only through
    // switchTo(true).
    if (isOn()) {
        return;
    }
    if (audio_.getEffectsVolume() > 0.0f) {
        audio_.setEffectsVolume(0.0f);
    }
    if (audio_.getBackgroundMusicVolume() > 0.0f) {
        audio_.setBackgroundMusicVolume(0.0f);
    }
}
