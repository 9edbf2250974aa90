#pragma once

namespace engine::easing {

// The curves the ease actions use: each maps a time fraction in [0, 1] to a progress, with 0 -> 0
// and 1 -> 1.
float bounceOut(float t);
float bounceIn(float t);
// Overshoots past 1 before settling (by the classic 1.70158 factor).
float backOut(float t);

}  // namespace engine::easing
