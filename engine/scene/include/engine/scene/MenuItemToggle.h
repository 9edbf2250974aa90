#pragma once

#include <vector>

#include "engine/scene/MenuItem.h"

namespace engine {

// A switch between items (e.g. sound on / off): it shows the selected one, and a press moves to the
// next (wrapping) before the callback fires.
class MenuItemToggle : public MenuItem {
public:
    static RefPtr<MenuItemToggle> create(Callback callback, std::vector<RefPtr<MenuItem>> items);

    // Shows that item without firing the callback; an index out of range is ignored.
    void setSelectedIndex(std::size_t index);
    std::size_t getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    std::string getTypeName() const override { return "MenuItemToggle"; }
    void describeProps(NodeProps& props) const override;

protected:
    MenuItemToggle() = default;
    bool initWithItems(Callback callback, std::vector<RefPtr<MenuItem>> items);

private:
    std::vector<RefPtr<MenuItem>> items_;
    std::size_t selectedIndex_ = 0;
};

}  // namespace engine
