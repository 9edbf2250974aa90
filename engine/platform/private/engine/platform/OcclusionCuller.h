#pragma once

#include <cstddef>
#include <vector>

#include "engine/platform/ViewGeometry.h"
#include "engine/scene/DrawList.h"

namespace engine {

// Looks over a frame's draw list before it is drawn and keeps what can be seen: a quad that lies
// off the frame, or wholly under an opaque quad drawn after it, is left out, and an opaque quad is
// marked so it can be drawn without blending (on the software renderer only when upright). Opaque means a colour quad or a picture with no
// transparent pixel, at full opacity, with normal blending. Only axis-aligned, unflipped opaque quads
// hide others, and only the pixels the renderer is sure to fill: SDL's software renderer cuts a
// copy's rectangle to whole pixels by truncation, GL fills the pixels whose centres lie inside.
// Platform-internal: used by Renderer.
class OcclusionCuller {
public:
    struct Visible {
        std::size_t index;
        bool opaque;
    };

    explicit OcclusionCuller(bool softwareRenderer) : software_(softwareRenderer) {}

    // The commands worth drawing, back to front, each with whether it may skip blending.
    const std::vector<Visible>& cull(const DrawList& frame, const ViewGeometry& geometry);

    // Where RenderCopy puts an unrotated quad, in pixels: the one place this is worked out, so the
    // culler's idea of a copy and the renderer's copy agree to the bit.
    static Rect copyTarget(const Size& size, const AffineTransform& toPixels);

private:
    // Whole pixels, right and bottom edges excluded.
    struct PixelBox {
        long left;
        long top;
        long right;
        long bottom;

        bool isEmpty() const { return left >= right || top >= bottom; }
        bool contains(const PixelBox& other) const
        {
            return other.left >= left && other.top >= top && other.right <= right && other.bottom <= bottom;
        }
        long area() const { return (right - left) * (bottom - top); }
    };

    bool isOpaque(const DrawCommand& command) const;
    static bool isUpright(const AffineTransform& toPixels);
    PixelBox reachedBox(const Rect& bounds) const;
    bool filledBox(const DrawCommand& command, const AffineTransform& toPixels, PixelBox& box) const;
    bool drawnAsCopy(const DrawCommand& command, const Rect& target) const;
    void addCover(const PixelBox& box);
    bool isCovered(const PixelBox& box) const;

    bool software_;
    // The design area's pixels, and the whole frame's size.
    PixelBox frame_{};
    float frameWidth_ = 0.0f;
    float frameHeight_ = 0.0f;
    std::vector<PixelBox> covers_;
    std::vector<Visible> visible_;
};

}  // namespace engine
