#pragma once

#include <functional>

#include "engine/core/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

// A pressable child of a Menu. The callback gets the item itself when a press is released over
// it. Anchor in the middle.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static RefPtr<MenuItem> create(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Fires the callback (a disabled item does nothing).
    virtual void activate();
    // Shown while a press is held over the item.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Where a press hits the item: its bounding box in the menu's space.
    Rect rect() const { return getBoundingBox(); }

    std::string getTypeName() const override { return "MenuItem"; }
    void describeProps(NodeProps& props) const override;

protected:
    MenuItem();
    bool initWithCallback(Callback callback);

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
