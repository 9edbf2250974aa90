#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/scene/Texture.h"

namespace engine {

// A picture to show: a texture and the rectangle of it (texture pixels, origin top left).
// A frame without a texture is empty: it has size 0 and draws nothing.
class SpriteFrame : public Ref {
public:
    static RefPtr<SpriteFrame> create(RefPtr<Texture> texture, const Rect& rect);

    const RefPtr<Texture>& getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    // The size the picture takes on screen (one point per pixel); zero for an empty frame.
    Size getOriginalSize() const { return rect_.size; }
    bool isEmpty() const { return !texture_; }

private:
    SpriteFrame(RefPtr<Texture> texture, const Rect& rect);

    RefPtr<Texture> texture_;
    Rect rect_;
};

}  // namespace engine
