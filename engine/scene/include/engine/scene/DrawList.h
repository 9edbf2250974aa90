#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/AffineTransform.h"
#include "engine/core/Color.h"
#include "engine/core/Rect.h"
#include "engine/core/Size.h"

namespace engine {

class Texture;

// Blend factors as the classic GL enums that particle files use (GL_ONE = 1, GL_SRC_ALPHA = 0x302,
// GL_ONE_MINUS_SRC_ALPHA = 0x303, ...). The renderer maps them to what the backend can do.
struct BlendFunc {
    std::uint32_t source = 0x302;
    std::uint32_t destination = 0x303;

    static constexpr BlendFunc alphaBlend() { return {0x302, 0x303}; }
    static constexpr BlendFunc additive() { return {0x302, 1}; }
    constexpr bool operator==(const BlendFunc& other) const
    {
        return source == other.source && destination == other.destination;
    }
};

// One thing to draw. A quad spans (0, 0)-(size) in its own y-up space; `transform` maps that space
// to world design points. A textured quad samples `textureRect` (texture pixels, origin top left).
struct DrawCommand {
    enum class Kind { TexturedQuad, ColorQuad };

    Kind kind = Kind::TexturedQuad;
    const Texture* texture = nullptr;
    Rect textureRect;
    Size size;
    AffineTransform transform;
    Color4B color;
    BlendFunc blend;

    bool operator==(const DrawCommand&) const = default;
};

// Everything one frame draws, in order (back to front). Built by walking the scene, consumed by the
// platform renderer; the textures stay alive because the scene that produced the list holds them.
struct DrawList {
    Color4B clearColor{0, 0, 0, 255};
    std::vector<DrawCommand> commands;
    // The game time the frame shows, in seconds: the renderer lets go of copies of pictures by it.
    double time = 0.0;
    // The scene whose content the frame shows (the running one, or the half of a fade it is in),
    // only ever compared: on a change the renderer lets go at once of every copy the frame does not
    // draw, before it makes the new screen's.
    const void* screen = nullptr;

    void clear() { commands.clear(); }
};

}  // namespace engine
