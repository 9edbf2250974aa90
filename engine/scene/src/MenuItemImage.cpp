#include "engine/scene/MenuItemImage.h"

#include "engine/scene/Sprite.h"

namespace engine {
namespace {

RefPtr<Node> spriteFor(RefPtr<SpriteFrame> frame)
{
    return frame ? RefPtr<Node>(Sprite::create(std::move(frame))) : RefPtr<Node>();
}

}  // namespace

RefPtr<MenuItemImage> MenuItemImage::create(RefPtr<SpriteFrame> normal, RefPtr<SpriteFrame> selected, Callback callback)
{
    RefPtr<MenuItemImage> item(new MenuItemImage());
    const bool ready =
        item->initWithNodes(spriteFor(std::move(normal)), spriteFor(std::move(selected)), std::move(callback));
    return ready ? item : nullptr;
}

void MenuItemImage::setNormalSpriteFrame(RefPtr<SpriteFrame> frame)
{
    setNormalImage(spriteFor(std::move(frame)));
}

void MenuItemImage::setSelectedSpriteFrame(RefPtr<SpriteFrame> frame)
{
    setSelectedImage(spriteFor(std::move(frame)));
}

}  // namespace engine
