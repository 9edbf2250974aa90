#include "engine/scene/MenuItemToggle.h"

#include "engine/core/Log.h"

namespace engine {

RefPtr<MenuItemToggle> MenuItemToggle::create(Callback callback, std::vector<RefPtr<MenuItem>> items)
{
    RefPtr<MenuItemToggle> toggle(new MenuItemToggle());
    return toggle->initWithItems(std::move(callback), std::move(items)) ? toggle : nullptr;
}

bool MenuItemToggle::initWithItems(Callback callback, std::vector<RefPtr<MenuItem>> items)
{
    for (const RefPtr<MenuItem>& item : items) {
        if (!item) {
            Log::write("MenuItemToggle::create: null item");
            return false;
        }
    }
    if (items.empty()) {
        Log::write("MenuItemToggle::create: no items");
        return false;
    }
    if (!initWithCallback(std::move(callback))) {
        return false;
    }
    items_ = std::move(items);
    selectedIndex_ = items_.size();
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::setSelectedIndex(std::size_t index)
{
    if (index >= items_.size() || index == selectedIndex_) {
        return;
    }
    if (selectedIndex_ < items_.size()) {
        removeChild(items_[selectedIndex_].get(), false);
    }
    selectedIndex_ = index;
    MenuItem& shown = *items_[index];
    const Size size = shown.getContentSize();
    setContentSize(size);
    shown.setPosition(size.width / 2.0f, size.height / 2.0f);
    addChild(items_[index]);
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return items_[selectedIndex_].get();
}

void MenuItemToggle::activate()
{
    if (!isEnabled()) {
        return;
    }
    setSelectedIndex((selectedIndex_ + 1) % items_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    getSelectedItem()->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    getSelectedItem()->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    for (const RefPtr<MenuItem>& item : items_) {
        item->setEnabled(enabled);
    }
}

void MenuItemToggle::describeProps(NodeProps& props) const
{
    MenuItem::describeProps(props);
    props.set("selectedIndex", static_cast<int>(selectedIndex_));
}

}  // namespace engine
