#pragma once

#include <optional>

#include "engine/core/Size.h"

namespace engine {

// What the desktop offers a new window, asked before any window exists. The first question starts
// SDL's video and keeps it up, so the window opened next finds it started; releaseVideo() lets go
// once the window holds it (or when none opens).
class DisplayInfo {
public:
    DisplayInfo() = delete;

    // The main display's area left free by panels and docks, in screen points; nothing when no
    // video driver works.
    static std::optional<Size> usableSize();
    // True when windows would be seen: SDL falls back to its offscreen driver when no display
    // answers, and a window there would play on invisibly.
    static bool hasVisibleDisplay();
    // Stops the video these questions started, unless something else (a window) still holds it.
    static void releaseVideo();
};

}  // namespace engine
