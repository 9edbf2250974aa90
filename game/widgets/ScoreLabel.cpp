#include "game/widgets/ScoreLabel.h"

#include <utility>

#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/NodeProps.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/widgets/GameNum.h"

namespace {

// Parked as far above the top edge as (396, 1900) is above an 800 x 1280 screen, so the pad and
// its next button stay out of sight and out of reach on the tallest phone too; it drops straight
// down from there.
constexpr float kX = 396.0f;
constexpr float kParkedAboveTop = 1900.0f - 1280.0f;
constexpr float kDropSeconds = 0.5f;
constexpr int kZOrder = 100;
constexpr engine::Vec2 kNewMarkPosition{401.0f, 586.0f};
constexpr engine::Vec2 kNextButtonPosition{262.0f, 132.0f};

}  // namespace

ScoreLabel::ScoreLabel(GameContext& game) : game_(game) {}

engine::RefPtr<ScoreLabel> ScoreLabel::create(GameContext& game)
{
    return make(new ScoreLabel(game));
}

bool ScoreLabel::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    setupBg();
    return true;
}

void ScoreLabel::setupBg()
{
    setPosition(kX, game_.gc().winsize().height + kParkedAboveTop);
    setLocalZOrder(kZOrder);
    setSpriteFrame(game_.images().frameForImageName("win_bg.png"));
    scoreTensPos_ = {212.0f, 528.0f};
    scoreOnesPos_ = {298.0f, 528.0f};
    bestTensPos_ = {313.0f, 367.0f};
    bestOnesPos_ = {353.0f, 367.0f};
    scoreTens_ = addDigit(scoreTensPos_);
    scoreOnes_ = addDigit(scoreOnesPos_);
    bestTens_ = addDigit(bestTensPos_);
    bestOnes_ = addDigit(bestOnesPos_);
    // Shown only for values of 100 or more.
    scoreHundreds_ = addDigit(scoreTensPos_);
    scoreHundreds_->setVisible(false);
    bestHundreds_ = addDigit(bestTensPos_);
    bestHundreds_->setVisible(false);
    newMark_ = engine::Sprite::create(game_.images().frameForImageName("win_new.png"));
    newMark_->setPosition(kNewMarkPosition);
    newMark_->setVisible(false);
    addChild(newMark_);
    addNextButton();
}

engine::RefPtr<GameNum> ScoreLabel::addDigit(const engine::Vec2& position)
{
    engine::RefPtr<GameNum> digit = GameNum::create(game_);
    digit->setPosition(position);
    digit->setNum(-1);
    addChild(digit);
    return digit;
}

void ScoreLabel::addNextButton()
{
    engine::RefPtr<engine::MenuItemImage> next = engine::MenuItemImage::create(
        game_.images().frameForImageName("win_next_normal.png"), game_.images().frameForImageName("win_next_press.png"),
        [this](engine::Ref* sender) { resetCallback(sender); });
    next->setPosition(kNextButtonPosition);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({next});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
}

void ScoreLabel::showResult(int score, int best, bool newBest)
{
    if (newBest) {
        addNew();
    }
    setScore(score);
    setBest(best);
    shown_ = true;
    const engine::Vec2 middle(kX, game_.gc().winsize().height / 2.0f);
    runAction(engine::EaseBounceOut::create(engine::MoveTo::create(kDropSeconds, middle)));
}

void ScoreLabel::setScore(int score)
{
    score_ = score;
    GameNum::showInTwoPlaces(score, 'b', *scoreHundreds_, *scoreTens_, *scoreOnes_, scoreTensPos_, scoreOnesPos_);
}

void ScoreLabel::setBest(int best)
{
    best_ = best;
    GameNum::showInTwoPlaces(best, 't', *bestHundreds_, *bestTens_, *bestOnes_, bestTensPos_, bestOnesPos_);
}

void ScoreLabel::addNew()
{
    newMark_->setVisible(true);
}

bool ScoreLabel::hasNewRecord() const
{
    return newMark_->isVisible();
}

void ScoreLabel::setOnNext(std::function<void()> handler)
{
    onNext_ = std::move(handler);
}

void ScoreLabel::resetCallback(engine::Ref*)
{
    if (onNext_) {
        onNext_();
    }
}

std::string ScoreLabel::getTypeName() const
{
    return "ScoreLabel";
}

void ScoreLabel::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("score", score_);
    props.set("best", best_);
    props.set("newRecord", hasNewRecord());
    props.set("shown", shown_);
}
