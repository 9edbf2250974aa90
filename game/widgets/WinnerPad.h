#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

namespace engine {
class MenuItemImage;
}  // namespace engine

// The panel that announces the winner of a multi-player game. It only shows its picture and carries
// its one button, which hangs below the pad's lower edge, and tells its owner of the button's
// presses; the game layer places, turns and drops it towards the winner.
class WinnerPad : public engine::Sprite {
public:
    static engine::RefPtr<WinnerPad> create(GameContext& game);

    // Each press of the button (nothing happens until one is set).
    void setOnNext(std::function<void()> handler);
    engine::MenuItemImage* getItem() const { return nextItem_.get(); }

    std::string getTypeName() const override;

protected:
    bool init() override;

private:
    explicit WinnerPad(GameContext& game);

    GameContext& game_;
    engine::RefPtr<engine::MenuItemImage> nextItem_;
};
