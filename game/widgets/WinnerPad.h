#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace engine {
class MenuItemImage;
}  // namespace engine

// The panel that announces the winner of a multi-player game. It only shows its picture and carries
// its one button, which hangs below the pad's lower edge; the game layer places, turns and drops it
// towards the winner and decides what the button does.
class WinnerPad : public engine::Sprite {
public:
    static engine::RefPtr<WinnerPad> create();
    bool init() override;

    // The button, for the owner to set its press call-back (it has none until then).
    engine::MenuItemImage* getItem() const { return nextItem_.get(); }

    std::string getTypeName() const override;

private:
    WinnerPad() = default;

    engine::RefPtr<engine::MenuItemImage> nextItem_;
};
