#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/DrawList.h"

namespace engine {

class TouchDispatcher;

// What the director needs from a window (or an off-screen target): its design geometry, its events
// and a way to show a frame. The platform implements it on SDL; runtime code never sees SDL.
class GLView : public Ref {
public:
    // Fixed width: the design width spans the whole frame, the height follows its aspect ratio.
    enum class ResolutionPolicy { FixedWidth };

    struct ContextAttributes {
        int redBits = 8;
        int greenBits = 8;
        int blueBits = 8;
        int alphaBits = 8;
        int depthBits = 24;
        int stencilBits = 8;
    };

    virtual void setDesignResolutionSize(float width, float height, ResolutionPolicy policy) = 0;
    // The logical size every layout sees (800 x 800*frameHeight/frameWidth under FixedWidth, for
    // frames from 3:4 to 9:21; a frame outside that gets the nearest phone shape, letterboxed).
    virtual Size getDesignResolutionSize() const = 0;
    virtual Size getVisibleSize() const = 0;
    // The window (or target) size in pixels.
    virtual Size getFrameSize() const = 0;
    // The colour of the bars around the design area where the frame's shape differs from it.
    virtual void setLetterboxColor(const Color3B& colour) = 0;

    // Reads pending window events and hands touches (in design points) to the touch dispatcher.
    virtual void pollEvents() = 0;
    virtual void present(const DrawList& frame) = 0;
    virtual bool windowShouldClose() const = 0;
    virtual void end() = 0;

    // Where pollEvents() sends touches: the Director hands over its dispatcher with the view, null
    // when it lets the view go (touches are then dropped).
    void setTouchDispatcher(TouchDispatcher* dispatcher) { touchDispatcher_ = dispatcher; }
    TouchDispatcher* getTouchDispatcher() const { return touchDispatcher_; }

private:
    TouchDispatcher* touchDispatcher_ = nullptr;
};

}  // namespace engine
