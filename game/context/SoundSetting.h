#pragma once

namespace engine {
class AudioEngine;
class KeyValueStore;
}  // namespace engine

// Whether the player wants sound: the home menu's switch. Stored ("soundOn"), so a launch after
// the player switched it off stays silent, and it is the one place the switch and the volumes take
// their state from.
class SoundSetting {
public:
    SoundSetting(engine::KeyValueStore& store, engine::AudioEngine& audio);

    bool isOn() const;
    // Off: effects then music to 0; on: music then effects to 1. Stored and flushed.
    void switchTo(bool on);
    // Makes what the player hears match the setting: a setting that is off silences volumes that are
    // up (a fresh launch); otherwise the volumes are left as they are.
    void applyToAudio();

private:
    engine::KeyValueStore& store_;
    engine::AudioEngine& audio_;
};
