#include "engine/core/AffineTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

Rect AffineTransform::apply(const Rect& rect) const
{
    const Vec2 corners[] = {apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
                            apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = corners[0].x;
    float maxX = corners[0].x;
    float minY = corners[0].y;
    float maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::then(const AffineTransform& outer) const
{
    return {outer.a * a + outer.c * b,
            outer.b * a + outer.d * b,
            outer.a * c + outer.c * d,
            outer.b * c + outer.d * d,
            outer.a * tx + outer.c * ty + outer.tx,
            outer.b * tx + outer.d * ty + outer.ty};
}

AffineTransform AffineTransform::inverse() const
{
    const float determinant = a * d - b * c;
    if (determinant == 0.0f) {
        return identity();
    }
    const float inv = 1.0f / determinant;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

AffineTransform AffineTransform::translated(float x, float y) const
{
    return then({1.0f, 0.0f, 0.0f, 1.0f, x, y});
}

AffineTransform AffineTransform::rotatedClockwise(float degrees) const
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // Clockwise in a y-up space turns +x toward -y.
    return then({cosine, -sine, sine, cosine, 0.0f, 0.0f});
}

AffineTransform AffineTransform::scaled(float sx, float sy) const
{
    return then({sx, 0.0f, 0.0f, sy, 0.0f, 0.0f});
}

}  // namespace engine
