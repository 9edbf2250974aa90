#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

namespace engine {
class MenuItemImage;
}  // namespace engine

// The panel a paused game shows: a go button and a home button, whose presses it tells its owner.
// It bounces in and shrinks away; a home press counts only while it is fully shown. Owners pause
// their game nodes around it, never the pad, whose animations must keep running.
class PausePad : public engine::Sprite {
public:
    // Visible at scale 0, in the middle of the window; the owner hides it and gives it a tag.
    static engine::RefPtr<PausePad> create(GameContext& game);

    void appear();
    void disAppear();
    void visibleTrue();
    void visibleFalse();
    void enableTouch();
    bool getTouchEnable() const { return touchEnable_; }
    // Each press of the go button, at once; the owner decides whether it counts.
    void setOnGo(std::function<void()> handler);
    // A home press that counts: after the button's pulse, if the pad still takes its buttons.
    void setOnHome(std::function<void()> handler);
    // Each press of the home button, at once, before its pulse: time to get the home menu ready.
    void setOnHomePress(std::function<void()> handler);
    // The go button, for the owner to animate.
    engine::MenuItemImage* getResetItem() const { return resetItem_.get(); }

    // Pulses the home button, then goHome.
    void homeOnClick();
    // Tells the owner of the home press, if the pad still takes its buttons.
    void goHome();

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    explicit PausePad(GameContext& game);
    void setupBg();

    GameContext& game_;
    engine::RefPtr<engine::MenuItemImage> resetItem_;
    engine::RefPtr<engine::MenuItemImage> homeItem_;
    std::function<void()> onHome_;
    std::function<void()> onHomePress_;
    bool touchEnable_ = false;
};
