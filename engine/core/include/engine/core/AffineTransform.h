#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace engine {

// 2-D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;

    static constexpr AffineTransform identity() { return {}; }
    constexpr bool operator==(const AffineTransform&) const = default;

    Vec2 apply(const Vec2& point) const { return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty}; }
    // The axis-aligned box around the four mapped corners of the rectangle.
    Rect apply(const Rect& rect) const;

    // The transform that applies `this` first and then `outer`.
    AffineTransform then(const AffineTransform& outer) const;
    AffineTransform inverse() const;

    AffineTransform translated(float x, float y) const;
    AffineTransform rotatedClockwise(float degrees) const;
    AffineTransform scaled(float sx, float sy) const;
};

}  // namespace engine
