#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

class GameNum;

// The pad that ends a one-player game: score, best score, the new-record mark and the next button,
// whose press it tells its owner. It starts parked above the screen until its owner shows a result.
class ScoreLabel : public engine::Sprite {
public:
    static engine::RefPtr<ScoreLabel> create(GameContext& game);

    // Fills in the result (the mark only for a new best) and drops the pad into the middle of the
    // screen with a half-second bounce.
    void showResult(int score, int best, bool newBest);
    // Two places each: a value of 100 or more shows as three smaller digits in the same room.
    void setScore(int score);
    void setBest(int best);
    // Shows the new-record mark.
    void addNew();
    // Each press of the next button.
    void setOnNext(std::function<void()> handler);
    // The next button's press: tells the owner.
    void resetCallback(engine::Ref* sender);

    int getScore() const { return score_; }
    int getBest() const { return best_; }
    bool hasNewRecord() const;

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    explicit ScoreLabel(GameContext& game);
    void setupBg();
    engine::RefPtr<GameNum> addDigit(const engine::Vec2& position);
    void addNextButton();

    GameContext& game_;
    engine::Vec2 scoreTensPos_;
    engine::Vec2 scoreOnesPos_;
    engine::Vec2 bestTensPos_;
    engine::Vec2 bestOnesPos_;
    engine::RefPtr<GameNum> scoreHundreds_;
    engine::RefPtr<GameNum> scoreTens_;
    engine::RefPtr<GameNum> scoreOnes_;
    engine::RefPtr<GameNum> bestHundreds_;
    engine::RefPtr<GameNum> bestTens_;
    engine::RefPtr<GameNum> bestOnes_;
    engine::RefPtr<engine::Sprite> newMark_;
    std::function<void()> onNext_;
    int score_ = 0;
    int best_ = 0;
    // Once showResult dropped it in with a game's result.
    bool shown_ = false;
};
