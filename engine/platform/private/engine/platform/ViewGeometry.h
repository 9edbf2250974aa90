#pragma once

#include "engine/core/AffineTransform.h"
#include "engine/core/Rect.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"

namespace engine {

// Where the design area sits in a frame of pixels: scaled to fit whole, centred, with bars on the
// two sides that are left over (letterbox). Pixels have their origin top left, y down; design
// points bottom left, y up.
class ViewGeometry {
public:
    ViewGeometry() = default;
    ViewGeometry(const Size& designSize, int frameWidth, int frameHeight);

    // Fixed width: the design width spans the frame, the height follows the frame's aspect. Frames
    // from 3:4 (a tablet) to 9:21 (the tallest phone) are played as they are; a wider frame (a
    // desktop window, a phone turned sideways) gets a phone's 9:16 as a centred column, as the
    // browser page gives it, and a taller one 9:21 as a centred band.
    static Size fixedWidthDesignSize(float designWidth, int frameWidth, int frameHeight);

    const Size& getDesignSize() const { return designSize_; }
    int getFrameWidth() const { return frameWidth_; }
    int getFrameHeight() const { return frameHeight_; }
    // Pixels per design point.
    float getScale() const { return scale_; }
    // The design area in frame pixels (origin top left).
    const Rect& getViewport() const { return viewport_; }

    Vec2 pixelToDesign(const Vec2& pixel) const;
    Vec2 designToPixel(const Vec2& point) const;
    // The same map as designToPixel, to chain after a node's world transform.
    AffineTransform designToPixelTransform() const;

private:
    Size designSize_;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    float scale_ = 1.0f;
    Rect viewport_;
};

}  // namespace engine
