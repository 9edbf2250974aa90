#include "engine/platform/OcclusionCuller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Texture.h"

namespace engine {
namespace {

constexpr std::uint32_t kGlZero = 0;
constexpr std::uint32_t kGlOne = 1;
constexpr std::uint32_t kGlSrcAlpha = 0x302;
constexpr std::uint32_t kGlOneMinusSrcAlpha = 0x303;
// Below this a transform's cross terms count as zero: the quad is not turned.
constexpr float kAxisTolerance = 1e-5f;
// A quad below may reach this many pixels past its box (SDL's rotated copies round outwards).
constexpr long kReachMargin = 2;
// Keeps GL's pixel-centre test on the safe side of rounding.
constexpr float kCentreTolerance = 1e-3f;
// The largest covers are kept; a handful hide everything in a real frame.
constexpr std::size_t kMostCovers = 8;

// Blending that paints an opaque source over what is below: straight or premultiplied alpha, or none.
bool replacesWhatIsBelow(const BlendFunc& blend)
{
    const bool alphaSource = blend.source == kGlSrcAlpha || blend.source == kGlOne;
    return alphaSource && (blend.destination == kGlOneMinusSrcAlpha || blend.destination == kGlZero);
}

bool hasFinitePlace(const Rect& bounds)
{
    return std::isfinite(bounds.origin.x) && std::isfinite(bounds.origin.y) && std::isfinite(bounds.size.width) &&
           std::isfinite(bounds.size.height);
}

}  // namespace

Rect OcclusionCuller::copyTarget(const Size& size, const AffineTransform& toPixels)
{
    const float width = size.width * Vec2(toPixels.a, toPixels.b).length();
    const float height = size.height * Vec2(-toPixels.c, -toPixels.d).length();
    const Vec2 centre = toPixels.apply(Vec2(size.width / 2.0f, size.height / 2.0f));
    return Rect(centre.x - width / 2.0f, centre.y - height / 2.0f, width, height);
}

const std::vector<OcclusionCuller::Visible>& OcclusionCuller::cull(const DrawList& frame, const ViewGeometry& geometry)
{
    const Rect& viewport = geometry.getViewport();
    frame_ = {std::lround(viewport.getMinX()), std::lround(viewport.getMinY()), std::lround(viewport.getMaxX()),
              std::lround(viewport.getMaxY())};
    frameWidth_ = static_cast<float>(geometry.getFrameWidth());
    frameHeight_ = static_cast<float>(geometry.getFrameHeight());
    covers_.clear();
    visible_.clear();
    const AffineTransform designToPixels = geometry.designToPixelTransform();
    // From the top down, so every quad meets the covers of all that is drawn over it.
    for (std::size_t index = frame.commands.size(); index-- > 0;) {
        const DrawCommand& command = frame.commands[index];
        const AffineTransform toPixels = command.transform.then(designToPixels);
        const Rect bounds = toPixels.apply(Rect(Vec2(), command.size));
        // A quad with no finite place (a particle whose sums overflowed) has no pixels to draw.
        if (!hasFinitePlace(bounds)) {
            continue;
        }
        const PixelBox reached = reachedBox(bounds);
        if (reached.isEmpty() || isCovered(reached)) {
            continue;
        }
        const bool opaque = isOpaque(command);
        const bool upright = isUpright(toPixels);
        // SDL's software renderer turns a picture through a surface with transparent corners.
        visible_.push_back({index, opaque && (upright || !software_)});
        PixelBox filled{};
        if (opaque && upright && filledBox(command, toPixels, filled)) {
            addCover(filled);
        }
    }
    std::reverse(visible_.begin(), visible_.end());
    return visible_;
}

bool OcclusionCuller::isOpaque(const DrawCommand& command) const
{
    if (command.color.a != 255 || !replacesWhatIsBelow(command.blend) || command.size.isEmpty()) {
        return false;
    }
    if (command.kind == DrawCommand::Kind::ColorQuad) {
        return true;
    }
    return command.texture && command.texture->isOpaque() && !command.textureRect.size.isEmpty();
}

// Every pixel the quad may touch, cut to the design area.
OcclusionCuller::PixelBox OcclusionCuller::reachedBox(const Rect& bounds) const
{
    const auto clamp = [](double value) { return static_cast<long>(std::clamp(value, -1e9, 1e9)); };
    return {std::max(frame_.left, clamp(std::floor(bounds.getMinX())) - kReachMargin),
            std::max(frame_.top, clamp(std::floor(bounds.getMinY())) - kReachMargin),
            std::min(frame_.right, clamp(std::ceil(bounds.getMaxX())) + kReachMargin),
            std::min(frame_.bottom, clamp(std::ceil(bounds.getMaxY())) + kReachMargin)};
}

// Neither turned nor flipped: the quad is its box in pixels.
bool OcclusionCuller::isUpright(const AffineTransform& toPixels)
{
    return std::fabs(toPixels.b) <= kAxisTolerance && std::fabs(toPixels.c) <= kAxisTolerance && toPixels.a > 0.0f &&
           toPixels.d < 0.0f;
}

// The pixels an upright opaque quad surely fills; false when it fills none for sure.
bool OcclusionCuller::filledBox(const DrawCommand& command, const AffineTransform& toPixels, PixelBox& box) const
{
    const Rect target = command.kind == DrawCommand::Kind::ColorQuad ? toPixels.apply(Rect(Vec2(), command.size))
                                                                     : copyTarget(command.size, toPixels);
    if (software_) {
        if (command.kind == DrawCommand::Kind::TexturedQuad && !drawnAsCopy(command, target)) {
            return false;
        }
        const auto truncated = [](float value) { return static_cast<long>(std::clamp(value, -1e9f, 1e9f)); };
        box.left = truncated(target.origin.x);
        box.top = truncated(target.origin.y);
        box.right = box.left + truncated(target.size.width);
        box.bottom = box.top + truncated(target.size.height);
    } else {
        const auto firstCentre = [](float edge) { return static_cast<long>(std::ceil(edge - 0.5f + kCentreTolerance)); };
        const auto pastLastCentre = [](float edge) {
            return static_cast<long>(std::floor(edge - 0.5f - kCentreTolerance)) + 1;
        };
        box = {firstCentre(target.getMinX()), firstCentre(target.getMinY()), pastLastCentre(target.getMaxX()),
               pastLastCentre(target.getMaxY())};
    }
    // Nothing is drawn beyond the design area, so what reaches its edge covers up to it.
    box = {std::max(box.left, frame_.left), std::max(box.top, frame_.top), std::min(box.right, frame_.right),
           std::min(box.bottom, frame_.bottom)};
    return !box.isEmpty();
}

// The software renderer draws a scaled picture that crosses the frame's edge as triangles, whose
// edge pixels follow other rules: such a quad hides nothing.
bool OcclusionCuller::drawnAsCopy(const DrawCommand& command, const Rect& target) const
{
    const bool scaled = std::fabs(target.size.width - std::round(command.textureRect.size.width)) > 0.5f ||
                        std::fabs(target.size.height - std::round(command.textureRect.size.height)) > 0.5f;
    const bool inside = target.getMinX() >= 0.0f && target.getMinY() >= 0.0f && target.getMaxX() <= frameWidth_ &&
                        target.getMaxY() <= frameHeight_;
    return !scaled || inside;
}

bool OcclusionCuller::isCovered(const PixelBox& box) const
{
    return std::any_of(covers_.begin(), covers_.end(), [&box](const PixelBox& cover) { return cover.contains(box); });
}

void OcclusionCuller::addCover(const PixelBox& box)
{
    if (covers_.size() < kMostCovers) {
        covers_.push_back(box);
        return;
    }
    const auto smallest = std::min_element(covers_.begin(), covers_.end(), [](const PixelBox& a, const PixelBox& b) {
        return a.area() < b.area();
    });
    if (smallest->area() < box.area()) {
        *smallest = box;
    }
}

}  // namespace engine
