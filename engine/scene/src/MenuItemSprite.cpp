#include "engine/scene/MenuItemSprite.h"

namespace engine {

RefPtr<MenuItemSprite> MenuItemSprite::create(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback)
{
    RefPtr<MenuItemSprite> item(new MenuItemSprite());
    return item->initWithNodes(std::move(normal), std::move(selected), std::move(callback)) ? item : nullptr;
}

bool MenuItemSprite::initWithNodes(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback)
{
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(selected));
    return true;
}

void MenuItemSprite::setNormalImage(RefPtr<Node> normal)
{
    // The pressed picture made the normal one: there is no other picture to press to.
    if (normal && normal == selectedImage_) {
        selectedImage_.reset();
    }
    replaceImage(normalImage_, std::move(normal));
    setContentSize(normalImage_ ? normalImage_->getContentSize() : Size());
    showPressed(isSelected());
}

void MenuItemSprite::setSelectedImage(RefPtr<Node> selected)
{
    // One node cannot be two children: the normal picture again means no pressed picture.
    if (selected == normalImage_) {
        selected.reset();
    }
    replaceImage(selectedImage_, std::move(selected));
    showPressed(isSelected());
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, RefPtr<Node> image)
{
    if (image == slot) {
        return;
    }
    if (slot) {
        removeChild(slot.get(), true);
    }
    slot = std::move(image);
    if (slot) {
        // The picture fills the item: its bottom left on the item's.
        slot->setAnchorPoint({0.0f, 0.0f});
        slot->setPosition(0.0f, 0.0f);
        // A picture moved from the other slot is a child already.
        if (slot->getParent() != this) {
            addChild(slot);
        }
    }
}

void MenuItemSprite::selected()
{
    MenuItem::selected();
    showPressed(true);
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    showPressed(false);
}

void MenuItemSprite::showPressed(bool pressed)
{
    const bool pressedPicture = pressed && selectedImage_;
    if (normalImage_) {
        normalImage_->setVisible(!pressedPicture);
    }
    if (selectedImage_) {
        selectedImage_->setVisible(pressedPicture);
    }
}

}  // namespace engine
