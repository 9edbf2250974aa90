#pragma once

// An engine draw list turned into the quads a bare SDL loop draws for it: only those the engine's
// culler keeps, with the blend mode the engine uses (none for opaque ones), in pixels.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "BareFrame.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/OcclusionCuller.h"
#include "engine/platform/ViewGeometry.h"
#include "engine/scene/DrawList.h"

namespace bench {

// A picture's file, or its name where it has none (a particle file's embedded picture).
inline std::string picturePath(const engine::Texture* texture)
{
    const std::string path = bench::benchEngine().files().fullPathForFilename(texture->getName());
    return path.empty() ? texture->getName() : path;
}

inline Quad quadFor(const engine::DrawCommand& command, const engine::AffineTransform& toPixels, bool opaque)
{
    const engine::Rect target = engine::OcclusionCuller::copyTarget(command.size, toPixels);
    Quad quad;
    quad.picture = command.texture ? picturePath(command.texture) : "";
    quad.source = {static_cast<int>(command.textureRect.origin.x), static_cast<int>(command.textureRect.origin.y),
                   static_cast<int>(command.textureRect.size.width), static_cast<int>(command.textureRect.size.height)};
    quad.target = {target.origin.x, target.origin.y, target.size.width, target.size.height};
    // Pixels run down, so the picture's right axis at atan2(b, a) is SDL's clockwise turn.
    quad.degrees = std::atan2(toPixels.b, toPixels.a) * 180.0 / std::numbers::pi;
    quad.flip = toPixels.a * toPixels.d - toPixels.b * toPixels.c > 0.0f ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
    quad.colour = {command.color.r, command.color.g, command.color.b, command.color.a};
    quad.blend = opaque ? SDL_BLENDMODE_NONE : command.blend.destination == 1 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    return quad;
}

// The quads the engine's culler keeps, frame by frame.
inline std::vector<BareFrame> visibleQuads(const std::vector<engine::DrawList>& lists, const engine::ViewGeometry& geometry,
                                           bool software)
{
    engine::OcclusionCuller culler(software);
    std::vector<BareFrame> frames;
    for (const engine::DrawList& list : lists) {
        BareFrame frame{{list.clearColor.r, list.clearColor.g, list.clearColor.b, 255}, {}};
        for (const engine::OcclusionCuller::Visible& visible : culler.cull(list, geometry)) {
            const engine::DrawCommand& command = list.commands[visible.index];
            if (command.color.a > 0) {
                const engine::AffineTransform toPixels = command.transform.then(geometry.designToPixelTransform());
                frame.quads.push_back(quadFor(command, toPixels, visible.opaque));
            }
        }
        frames.push_back(std::move(frame));
    }
    return frames;
}

}  // namespace bench
