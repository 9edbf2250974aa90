#include "engine/scene/ColorLayer.h"

namespace engine {

// Without a size of its own it fills the screen, as a layer does.
RefPtr<ColorLayer> ColorLayer::create(const Color4B& color)
{
    RefPtr<ColorLayer> layer(new ColorLayer());
    return layer->initWithColor(color) ? layer : nullptr;
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height)
{
    RefPtr<ColorLayer> layer = create(color);
    if (layer) {
        layer->setContentSize({width, height});
    }
    return layer;
}

bool ColorLayer::initWithColor(const Color4B& color)
{
    if (!Layer::init()) {
        return false;
    }
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(DrawList& list, const AffineTransform& world)
{
    DrawCommand command;
    command.kind = DrawCommand::Kind::ColorQuad;
    command.size = getContentSize();
    command.transform = world;
    command.color = Color4B(getColor(), getOpacity());
    list.commands.push_back(command);
}

}  // namespace engine
