#include "engine/scene/SpriteFrame.h"

namespace engine {

RefPtr<SpriteFrame> SpriteFrame::create(RefPtr<Texture> texture, const Rect& rect)
{
    return RefPtr<SpriteFrame>(new SpriteFrame(std::move(texture), rect));
}

SpriteFrame::SpriteFrame(RefPtr<Texture> texture, const Rect& rect)
    : texture_(std::move(texture)), rect_(texture_ ? rect : Rect())
{
}

}  // namespace engine
