#pragma once

#include "engine/core/Color.h"

// What the game layers and the widgets they hold agree on: the tags by which one finds the other's
// children, and the dimmer laid over the board. One place, so a widget and its layer cannot drift
// apart.
namespace LayerTags {

inline constexpr int kClock = 0;
inline constexpr int kWarningFlash = 51;
inline constexpr int kPausePad = 101;
inline constexpr int kResultPad = 123;
// The pause dimmer and the one-player end-of-game dimmer.
inline constexpr int kDimmer = 160;
inline constexpr engine::Color4B kDimmerColour{0, 0, 0, 191};

}  // namespace LayerTags
