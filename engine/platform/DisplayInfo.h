#pragma once

#include <optional>

#include "engine/core/Size.h"

namespace engine {

// What the desktop offers a new window, asked before any window exists.
class DisplayInfo {
public:
    DisplayInfo() = delete;

    // The main display's area left free by panels and docks, in screen points; nothing when no
    // video driver works.
    static std::optional<Size> usableSize();
    // True when windows would be seen: SDL falls back to its offscreen driver when no display
    // answers, and a window there would play on invisibly.
    static bool hasVisibleDisplay();
};

}  // namespace engine
