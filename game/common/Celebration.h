#pragma once

// A found twin's celebration is a one-off particle effect: whatever its file says, it is over
// within this time (it lasts about 1.5 s as shipped), so celebrations never pile up.
inline constexpr float kCelebrationMostSeconds = 3.0f;
