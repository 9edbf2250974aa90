#include "engine/platform/ViewGeometry.h"

#include <algorithm>

namespace engine {
namespace {

// Design heights per design width.
constexpr float kPhoneShape = 16.0f / 9.0f;
constexpr float kTallestShape = 21.0f / 9.0f;

}  // namespace

ViewGeometry::ViewGeometry(const Size& designSize, int frameWidth, int frameHeight)
    : designSize_(designSize), frameWidth_(frameWidth), frameHeight_(frameHeight)
{
    if (designSize_.isEmpty() || frameWidth_ <= 0 || frameHeight_ <= 0) {
        scale_ = 1.0f;
        viewport_ = Rect(0.0f, 0.0f, designSize_.width, designSize_.height);
        return;
    }
    scale_ = std::min(static_cast<float>(frameWidth_) / designSize_.width,
                      static_cast<float>(frameHeight_) / designSize_.height);
    const float width = designSize_.width * scale_;
    const float height = designSize_.height * scale_;
    viewport_ = Rect((static_cast<float>(frameWidth_) - width) / 2.0f, (static_cast<float>(frameHeight_) - height) / 2.0f,
                     width, height);
}

Size ViewGeometry::fixedWidthDesignSize(float designWidth, int frameWidth, int frameHeight)
{
    if (frameWidth <= 0 || frameHeight <= 0) {
        return {designWidth, designWidth};
    }
    // In whole numbers, so that exactly 3:4 and 9:21 count as playable.
    const long wide = frameWidth;
    const long high = frameHeight;
    if (high * 3 < wide * 4) {
        return {designWidth, designWidth * kPhoneShape};
    }
    if (high * 9 > wide * 21) {
        return {designWidth, designWidth * kTallestShape};
    }
    return {designWidth, designWidth * static_cast<float>(frameHeight) / static_cast<float>(frameWidth)};
}

Vec2 ViewGeometry::pixelToDesign(const Vec2& pixel) const
{
    return {(pixel.x - viewport_.origin.x) / scale_, designSize_.height - (pixel.y - viewport_.origin.y) / scale_};
}

Vec2 ViewGeometry::designToPixel(const Vec2& point) const
{
    return designToPixelTransform().apply(point);
}

AffineTransform ViewGeometry::designToPixelTransform() const
{
    return {scale_, 0.0f, 0.0f, -scale_, viewport_.origin.x, viewport_.origin.y + designSize_.height * scale_};
}

}  // namespace engine
