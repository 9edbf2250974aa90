#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

// One of the home menu's four mode bubbles: a bubble picture with a player-count label hanging from
// it, held by a menu of one item. Once created it pops up and swings its label in by itself.
class BallBtn : public engine::Menu {
public:
    // Bubble n (1 to 4 players), already running its entrance; null for any other n.
    static engine::RefPtr<BallBtn> createWithNum(GameContext& game, int num);

    // The only item, so the owner can set its press call-back and tag.
    engine::MenuItemSprite* getItem() const { return item_.get(); }
    // Click sound; the label swings away and the bubble shrinks to nothing in kLeaveSeconds.
    void onClick();

    int getNum() const { return num_; }
    engine::Sprite* getBallSprite() const { return ballSprite_.get(); }
    engine::Sprite* getPlayerSprite() const { return playerSprite_.get(); }

    std::string getTypeName() const override { return "BallBtn"; }
    void describeProps(engine::NodeProps& props) const override;

    static constexpr float kLeaveSeconds = 0.6f;

private:
    BallBtn(GameContext& game, int num);
    bool init() override;
    void runEntrance();

    GameContext& game_;
    int num_ = 0;
    engine::RefPtr<engine::Sprite> ballSprite_;
    engine::RefPtr<engine::Sprite> playerSprite_;
    engine::RefPtr<engine::MenuItemSprite> item_;
};
