#pragma once

#include "engine/core/Color.h"

// What the game layers and the widgets they hold agree on: the tags by which one finds the other's
// children, the drawing order of what every mode lays over its board, and the dimmer. One place, so
// a widget and its layer, or one mode and another, cannot drift apart.
namespace LayerTags {

inline constexpr int kClock = 0;
inline constexpr int kWarningFlash = 51;
inline constexpr int kPausePad = 101;
inline constexpr int kResultPad = 123;
// The pause dimmer and the one-player end-of-game dimmer.
inline constexpr int kDimmer = 160;
inline constexpr engine::Color4B kDimmerColour{0, 0, 0, 191};
// The action that builds the next board, stopped when a game is won.
inline constexpr int kNextBoardAction = 10;

// Drawing order on a game layer, bottom to top: the board (0), the won twins, their celebration,
// the flying texts and warning flash, the pause dimmer.
inline constexpr int kWonTwinZ = 50;
inline constexpr int kCelebrationZ = 99;
inline constexpr int kFurnitureZ = 100;
inline constexpr int kPauseDimmerZ = 1000;

}  // namespace LayerTags
