#include "engine/scene/Menu.h"


namespace engine {

RefPtr<Menu> Menu::create()
{
    return make(new Menu());
}

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItem>> items)
{
    RefPtr<Menu> menu(new Menu());
    return menu->initWithItems(std::move(items)) ? menu : nullptr;
}

Menu::Menu() = default;

bool Menu::init()
{
    if (!Node::init()) {
        return false;
    }
    takeDesignSizeOnEntering();
    return true;
}

bool Menu::initWithItems(std::vector<RefPtr<MenuItem>> items)
{
    if (!init()) {
        return false;
    }
    for (RefPtr<MenuItem>& item : items) {
        addItem(std::move(item));
    }
    return true;
}

bool Menu::acceptsTouches() const
{
    return enabled_ && isRunning() && isVisibleInTree();
}

bool Menu::onTouchBegan(const Touch& touch)
{
    // The same finger down again: its old touch is over.
    if (tracking_ && touch.getId() == trackedTouchId_) {
        releaseTracking();
    }
    if (tracking_ || !acceptsTouches()) {
        return false;
    }
    MenuItem* item = itemForTouch(touch.getLocation());
    if (item == nullptr) {
        return false;
    }
    tracking_ = true;
    trackedTouchId_ = touch.getId();
    selectedItem_ = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(const Touch& touch)
{
    if (!tracking_ || touch.getId() != trackedTouchId_) {
        return;
    }
    MenuItem* item = itemForTouch(touch.getLocation());
    if (item == selectedItem_.get()) {
        return;
    }
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_ = item;
    if (item != nullptr) {
        item->selected();
    }
}

void Menu::onTouchEnded(const Touch& touch)
{
    if (!tracking_ || touch.getId() != trackedTouchId_) {
        return;
    }
    RefPtr<MenuItem> item = selectedItem_;
    releaseTracking();
    // Fires only when the finger lifts over the item it is on.
    if (item && itemForTouch(touch.getLocation()) == item.get()) {
        item->activate();
    }
}

void Menu::onTouchCancelled(const Touch& touch)
{
    if (tracking_ && touch.getId() == trackedTouchId_) {
        releaseTracking();
    }
}

void Menu::onExit()
{
    releaseTracking();
    Node::onExit();
}

void Menu::describeProps(NodeProps& props) const
{
    props.set("enabled", enabled_);
}

MenuItem* Menu::itemForTouch(const Vec2& worldPoint) const
{
    const Vec2 local = convertToNodeSpace(worldPoint);
    const std::vector<RefPtr<Node>> children = getChildren();
    // Topmost first: the last child in draw order.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* item = dynamic_cast<MenuItem*>(child->get());
        if (item != nullptr && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) {
            return item;
        }
    }
    return nullptr;
}

void Menu::releaseTracking()
{
    if (selectedItem_) {
        selectedItem_->unselected();
    }
    selectedItem_.reset();
    tracking_ = false;
}

}  // namespace engine
