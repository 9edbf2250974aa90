#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

class GameNum;

// One player's points in a multi-player game, drawn with "t" digit pictures on the score pad.
// Counts from 0 up to the winning 10 and never below 0. The owning layer places and turns it.
class MultiScoreLabel : public engine::Sprite {
public:
    static constexpr int kWinningScore = 10;

    // Shows 0.
    static engine::RefPtr<MultiScoreLabel> create(GameContext& game);

    // One point more; the count stays at the winning score once it is there.
    void addScore();
    // One point less, never below 0.
    void subScore();
    int getScore() const { return score_; }

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    explicit MultiScoreLabel(GameContext& game);
    void showScore();
    void showOneDigit();
    void showTwoDigits();

    GameContext& game_;
    engine::RefPtr<GameNum> tensNum_;
    engine::RefPtr<GameNum> onesNum_;
    int score_ = 0;
};
