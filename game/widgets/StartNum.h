#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

// The 3-2-1 countdown at the start of a game: each number bounces in with "start321.wav" and shrinks
// away; the run takes 2.6 s and leaves the sprite at scale 0. It tells nobody when it ends: the game
// layers time their first board themselves.
class StartNum : public engine::Sprite {
public:
    // Shows the 3 at rest at the one-player spot; callers may move and turn it before begin().
    static engine::RefPtr<StartNum> create(GameContext& game);

    // Starts the run; call once, after adding the countdown to its parent.
    void begin();
    // Steps down to the next number and shows its picture.
    void changeNum();
    void playSound();

    int getCount() const { return count_; }

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    explicit StartNum(GameContext& game) : game_(game) {}

    GameContext& game_;
    int count_ = 3;
};
