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
};

}  // namespace engine
