#pragma once

#include "engine/scene/MenuItem.h"

namespace engine {

// An item that shows one node normally and another while pressed (the normal one again when no
// pressed node is given, or the same node for both). Its size is the normal node's.
class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback);

    void setNormalImage(RefPtr<Node> normal);
    void setSelectedImage(RefPtr<Node> selected);
    Node* getNormalImage() const { return normalImage_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }

    void selected() override;
    void unselected() override;
    std::string getTypeName() const override { return "MenuItemSprite"; }

protected:
    MenuItemSprite() = default;
    bool initWithNodes(RefPtr<Node> normal, RefPtr<Node> selected, Callback callback);

private:
    void showPressed(bool pressed);
    void replaceImage(RefPtr<Node>& slot, RefPtr<Node> image);

    RefPtr<Node> normalImage_;
    RefPtr<Node> selectedImage_;
};

}  // namespace engine
