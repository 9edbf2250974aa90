#pragma once

// A found twin's celebration is a one-off particle effect: whatever its file says, it is over
// within this time (a twin's lasts a quarter of a second as shipped, a winner's confetti under three), so
// celebrations never pile up.
inline constexpr float kCelebrationMostSeconds = 3.0f;
