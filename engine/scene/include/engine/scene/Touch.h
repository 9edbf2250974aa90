#pragma once

#include "engine/core/Vec2.h"

namespace engine {

// One finger (or the mouse, id 0) in design points.
class Touch {
public:
    Touch() = default;
    Touch(int id, const Vec2& location, const Vec2& previousLocation, const Vec2& startLocation)
        : id_(id), location_(location), previous_(previousLocation), start_(startLocation)
    {
    }

    int getId() const { return id_; }
    const Vec2& getLocation() const { return location_; }
    // Where the finger was at its previous event; the location itself for a new touch.
    const Vec2& getPreviousLocation() const { return previous_; }
    // Where the finger went down.
    const Vec2& getStartLocation() const { return start_; }

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previous_;
    Vec2 start_;
};

}  // namespace engine
