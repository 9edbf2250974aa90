#pragma once

// The only values the game keeps between runs, in the engine's KeyValueStore. Every reader and
// writer goes through these names so a key and its default can never drift apart.
namespace StoredKeys {

// The stage the most recent one-player game reached.
inline constexpr const char* kPresentStage = "presentStage";
inline constexpr int kPresentStageDefault = 0;

// The best stage any one-player game has reached.
inline constexpr const char* kBestStage = "bestStage";
inline constexpr int kBestStageDefault = 0;

// True only while the game being started is the four-player one.
inline constexpr const char* kIsQuat = "isQuat";
inline constexpr bool kIsQuatDefault = false;

// The home menu's sound switch, so a player who switched the sound off is not greeted by music at
// the next launch.
inline constexpr const char* kSoundOn = "soundOn";
inline constexpr bool kSoundOnDefault = true;

}  // namespace StoredKeys
