#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"

// A layout point in design points, with the window size it was made for: the mirror operations
// reflect it into another player's region of that window.
class MyPoint : public engine::Ref {
public:
    static engine::RefPtr<MyPoint> create(float x, float y, const engine::Size& windowSize);

    float getX() const { return x_; }
    float getY() const { return y_; }
    const engine::Size& getWindowSize() const { return windowSize_; }

    // Each returns a new point in the same window; the source is left as it is.
    engine::RefPtr<MyPoint> doubleUp() const;       // (x, H - y)
    engine::RefPtr<MyPoint> quadUpLeft() const;     // (x, H - y)
    engine::RefPtr<MyPoint> quadDownRight() const;  // (W - x, y)
    engine::RefPtr<MyPoint> quadUpRight() const;    // (W - x, H - y)

private:
    MyPoint(float x, float y, const engine::Size& windowSize);

    float x_;
    float y_;
    engine::Size windowSize_;
};

// The free points of one board region; each creature placed takes one out.
using PointSet = std::vector<engine::RefPtr<MyPoint>>;
