#pragma once

#include "engine/core/Size.h"

namespace engine {
class Director;
}  // namespace engine

// Window geometry in design points, as every layout of the game sees it: its director's.
class GC {
public:
    explicit GC(const engine::Director& director) : director_(director) {}

    // Width 800; the height follows the screen's aspect ratio.
    engine::Size winsize() const;
    engine::Size visible_size() const;

private:
    const engine::Director& director_;
};
