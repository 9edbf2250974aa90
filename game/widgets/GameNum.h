#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

// One digit (or any one picture) of a number drawn from pictures. It remembers the number its owner
// says is shown, so the owner can skip redrawing a digit that has not changed.
class GameNum : public engine::Sprite {
public:
    // Starts with no picture and number 0.
    static engine::RefPtr<GameNum> create(GameContext& game);

    void setNum(int n) { num_ = n; }
    int getNum() const { return num_; }

    // Shows "<name>.png", or the "t" picture of `value` when it is a digit 0 to 9. Nothing happens
    // when `name` is the "t" or "b" picture of the remembered number. The number itself stays.
    void changeNum(const std::string& name, int value);

    // Shows value (0 to 999) in the room of two digit places, the tens at tensSlot and the ones at
    // onesSlot, in the picture set ('t' or 'b'): up to 99 on those two places at full size, 100 and
    // more as three digits shrunk to two thirds and centred over the same width (more than 999 shows
    // 999). Hundreds hides below 100. The remembered numbers become the digits shown.
    static void showInTwoPlaces(int value, char set, GameNum& hundreds, GameNum& tens, GameNum& ones,
                                const engine::Vec2& tensSlot, const engine::Vec2& onesSlot);
    static constexpr int kLargestShown = 999;

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

private:
    explicit GameNum(GameContext& game) : game_(game) {}
    bool showsRememberedNumber(const std::string& fileName) const;

    GameContext& game_;
    int num_ = 0;
};
