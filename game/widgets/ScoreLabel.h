#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"

class GameNum;

// The pad that ends a one-player game: score, best score, the new-record mark and the next button
// that leads home. It starts parked above the screen; the clock fills it in and drops it into view.
class ScoreLabel : public engine::Sprite {
public:
    static engine::RefPtr<ScoreLabel> create();

    // Two places each: a value of 100 or more shows as three smaller digits in the same room.
    void setScore(int score);
    void setBest(int best);
    // Shows the new-record mark.
    void addNew();
    // The next button: straight to the home menu.
    void resetCallback(engine::Ref* sender);

    int getScore() const { return score_; }
    int getBest() const { return best_; }
    bool hasNewRecord() const;

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    ScoreLabel() = default;
    void setupBg();
    engine::RefPtr<GameNum> addDigit(const engine::Vec2& position);
    void addNextButton();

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
    int score_ = 0;
    int best_ = 0;
};
