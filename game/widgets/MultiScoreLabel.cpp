#include "game/widgets/MultiScoreLabel.h"

#include <algorithm>

#include "engine/scene/NodeProps.h"
#include "game/common/ImageManager.h"
#include "game/widgets/GameNum.h"

namespace {

constexpr const char* kPadPicture = "game_scorepad.png";
// Digit spots on the pad picture: one digit in the middle, or two side by side.
constexpr engine::Vec2 kSingleDigitSpot{60.0f, 60.0f};
constexpr engine::Vec2 kOnesSpot{80.0f, 60.0f};
constexpr engine::Vec2 kTensSpot{40.0f, 60.0f};
// A number no digit has, so that every changeNum redraws.
constexpr int kNoRememberedDigit = 100;
// Tells changeNum to show the picture its name gives.
constexpr int kByName = -1;

engine::RefPtr<GameNum> makeDigit(GameContext& game, const char* picture)
{
    engine::RefPtr<GameNum> digit = GameNum::create(game);
    digit->setNum(kNoRememberedDigit);
    digit->changeNum(picture, kByName);
    return digit;
}

}  // namespace

MultiScoreLabel::MultiScoreLabel(GameContext& game) : game_(game) {}

engine::RefPtr<MultiScoreLabel> MultiScoreLabel::create(GameContext& game)
{
    return make(new MultiScoreLabel(game));
}

bool MultiScoreLabel::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    setSpriteFrame(game_.images().frameForImageName(kPadPicture));
    score_ = 0;
    onesNum_ = makeDigit(game_, "t0");
    onesNum_->setPosition(kSingleDigitSpot);
    addChild(onesNum_);
    return true;
}

void MultiScoreLabel::addScore()
{
    score_ = std::min(score_ + 1, kWinningScore);
    showScore();
}

void MultiScoreLabel::subScore()
{
    if (score_ == 0) {
        return;
    }
    --score_;
    showScore();
}

void MultiScoreLabel::showScore()
{
    if (score_ < kWinningScore) {
        showOneDigit();
    } else {
        showTwoDigits();
    }
}

void MultiScoreLabel::showOneDigit()
{
    if (tensNum_) {
        removeChild(tensNum_.get());
        tensNum_.reset();
    }
    onesNum_->setPosition(kSingleDigitSpot);
    onesNum_->changeNum("t" + std::to_string(score_), score_);
}

void MultiScoreLabel::showTwoDigits()
{
    onesNum_->setPosition(kOnesSpot);
    onesNum_->changeNum("t0", kByName);
    onesNum_->setNum(kNoRememberedDigit);
    if (!tensNum_) {
        tensNum_ = makeDigit(game_, "t1");
        tensNum_->setPosition(kTensSpot);
        addChild(tensNum_);
    }
}

std::string MultiScoreLabel::getTypeName() const
{
    return "MultiScoreLabel";
}

void MultiScoreLabel::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("score", score_);
}
