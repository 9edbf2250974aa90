#pragma once

#include "engine/core/Size.h"

// Window geometry in design points, as every layout of the game sees it.
class GC {
public:
    GC() = delete;

    // Width 800; the height follows the screen's aspect ratio.
    static engine::Size winsize();
    static engine::Size visible_size();
};
