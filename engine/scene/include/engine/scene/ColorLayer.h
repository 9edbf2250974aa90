#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Layer.h"

namespace engine {

// A layer filled with one colour; the colour's alpha becomes the node's opacity.
class ColorLayer : public Layer {
public:
    // Fills the window's design size once it enters the tree.
    static RefPtr<ColorLayer> create(const Color4B& color);
    static RefPtr<ColorLayer> create(const Color4B& color, float width, float height);

    void draw(DrawList& list, const AffineTransform& world) override;
    std::string getTypeName() const override { return "ColorLayer"; }

protected:
    ColorLayer() = default;
    bool initWithColor(const Color4B& color);
};

}  // namespace engine
