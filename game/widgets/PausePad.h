#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {
class MenuItemImage;
}  // namespace engine

// The panel a paused game shows: a go button whose press the owner handles, and a home button that
// abandons the game. It bounces in and shrinks away; its buttons count only while it is fully shown.
// Owners pause their game nodes around it, never the pad, whose animations must keep running.
class PausePad : public engine::Sprite {
public:
    // Visible at scale 0, in the middle of the window; the owner hides it and gives it a tag.
    static engine::RefPtr<PausePad> create();

    void appear();
    void disAppear();
    void visibleTrue();
    void visibleFalse();
    void enableTouch();
    bool getTouchEnable() const { return touchEnable_; }
    // The go button, for the owner to set its press call-back.
    engine::MenuItemImage* getResetItem() const { return resetItem_.get(); }

    // Pulses the home button and then goes home, if the pad still accepts its buttons by then.
    void homeOnClick();
    void goHome();

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

private:
    PausePad() = default;
    void setupBg();

    engine::RefPtr<engine::MenuItemImage> resetItem_;
    engine::RefPtr<engine::MenuItemImage> homeItem_;
    bool touchEnable_ = false;
};
