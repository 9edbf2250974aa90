#pragma once

#include <vector>

#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Touch.h"

namespace engine {

// Holds menu items and takes touches one by one, before any layer: a touch that goes down on an
// item is the menu's alone. The item shows its pressed picture while the finger is over it and
// fires when the finger lifts over it. A menu takes touches only while it is running, enabled and
// visible together with all its ancestors. Anchor (0, 0), position (0, 0), window-sized once it enters the tree.
class Menu : public Node {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItem>> items);

    void addItem(RefPtr<MenuItem> item) { addChild(std::move(item)); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool acceptsTouches() const;

    // One-by-one handlers, called by the touch dispatcher. Began returns whether the menu takes
    // the touch; the later phases come only for a taken touch.
    bool onTouchBegan(const Touch& touch);
    void onTouchMoved(const Touch& touch);
    void onTouchEnded(const Touch& touch);
    void onTouchCancelled(const Touch& touch);

    void onExit() override;
    std::string getTypeName() const override { return "Menu"; }
    void describeProps(NodeProps& props) const override;

protected:
    Menu();
    bool init() override;
    bool initWithItems(std::vector<RefPtr<MenuItem>> items);

private:
    // The topmost visible, enabled item under the point (world space); null when none.
    MenuItem* itemForTouch(const Vec2& worldPoint) const;
    void releaseTracking();

    bool enabled_ = true;
    bool tracking_ = false;
    int trackedTouchId_ = 0;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine
