#include "engine/scene/ColorLayer.h"

#include "engine/scene/SceneServices.h"

namespace engine {

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color)
{
    const Size size = SceneServices::get().getDesignSize();
    return create(color, size.width, size.height);
}

RefPtr<ColorLayer> ColorLayer::create(const Color4B& color, float width, float height)
{
    RefPtr<ColorLayer> layer(new ColorLayer());
    return layer->initWithColor(color, width, height) ? layer : nullptr;
}

bool ColorLayer::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init()) {
        return false;
    }
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize({width, height});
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
