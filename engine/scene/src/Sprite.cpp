#include "engine/scene/Sprite.h"

namespace engine {

RefPtr<Sprite> Sprite::create()
{
    return make(new Sprite());
}

RefPtr<Sprite> Sprite::create(RefPtr<SpriteFrame> frame)
{
    RefPtr<Sprite> sprite(new Sprite());
    return sprite->initWithSpriteFrame(std::move(frame)) ? sprite : nullptr;
}

RefPtr<Sprite> Sprite::createWithTexture(RefPtr<Texture> texture)
{
    const Rect whole = texture ? Rect(Vec2(), texture->getContentSize()) : Rect();
    return create(SpriteFrame::create(std::move(texture), whole));
}

Sprite::Sprite()
{
    setAnchorPoint({0.5f, 0.5f});
}

bool Sprite::init()
{
    return initWithSpriteFrame(nullptr);
}

bool Sprite::initWithSpriteFrame(RefPtr<SpriteFrame> frame)
{
    if (!Node::init()) {
        return false;
    }
    setSpriteFrame(std::move(frame));
    return true;
}

void Sprite::setSpriteFrame(RefPtr<SpriteFrame> frame)
{
    frame_ = frame ? std::move(frame) : SpriteFrame::create(nullptr, Rect());
    setContentSize(frame_->getOriginalSize());
}

Texture* Sprite::getTexture() const
{
    return frame_->getTexture().get();
}

std::string Sprite::getImageName() const
{
    const Texture* texture = getTexture();
    return texture != nullptr ? texture->getName() : std::string();
}

void Sprite::draw(DrawList& list, const AffineTransform& world)
{
    const Texture* texture = getTexture();
    if (texture == nullptr) {
        return;
    }
    DrawCommand command;
    command.kind = DrawCommand::Kind::TexturedQuad;
    command.texture = texture;
    command.textureRect = frame_->getRect();
    command.size = getContentSize();
    command.transform = world;
    command.color = Color4B(getColor(), getOpacity());
    command.blend = blend_;
    list.commands.push_back(command);
}

}  // namespace engine
