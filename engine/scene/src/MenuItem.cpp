#include "engine/scene/MenuItem.h"

namespace engine {

RefPtr<MenuItem> MenuItem::create(Callback callback)
{
    RefPtr<MenuItem> item(new MenuItem());
    return item->initWithCallback(std::move(callback)) ? item : nullptr;
}

MenuItem::MenuItem()
{
    setAnchorPoint({0.5f, 0.5f});
}

bool MenuItem::initWithCallback(Callback callback)
{
    if (!Node::init()) {
        return false;
    }
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate()
{
    if (!enabled_ || !callback_) {
        return;
    }
    // Keeps the item (and the call-back it holds) alive when the call-back removes it.
    RefPtr<MenuItem> keep(this);
    Callback callback = callback_;
    callback(this);
}

void MenuItem::selected()
{
    selected_ = true;
}

void MenuItem::unselected()
{
    selected_ = false;
}

void MenuItem::describeProps(NodeProps& props) const
{
    props.set("enabled", enabled_);
    props.set("selected", selected_);
}

}  // namespace engine
