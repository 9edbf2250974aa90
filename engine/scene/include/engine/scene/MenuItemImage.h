#pragma once

#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// A sprite item built from two sprite frames.
class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(RefPtr<SpriteFrame> normal, RefPtr<SpriteFrame> selected, Callback callback);

    void setNormalSpriteFrame(RefPtr<SpriteFrame> frame);
    void setSelectedSpriteFrame(RefPtr<SpriteFrame> frame);

    std::string getTypeName() const override { return "MenuItemImage"; }

protected:
    MenuItemImage() = default;
};

}  // namespace engine
