#include "game/board/BoardLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Random.h"
#include "engine/platform/EngineContext.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/common/Celebration.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/LayerTags.h"
#include "game/common/SoundManager.h"
#include "game/widgets/PausePad.h"

namespace {

constexpr const char* kMinusPicture = "game_text_sub.png";
constexpr const char* kCelebration = "ture_pao.plist";
constexpr const char* kCorrectSound = "correct.wav";
constexpr const char* kPauseSound = "pause.wav";

// The first board comes 0.1 s after the 2.6 s countdown.
constexpr float kFirstBoardDelay = 2.7f;
constexpr const char* kFirstBoardTimer = "firstBoard";

constexpr float kTwinFlightSeconds = 0.3f;

constexpr float kGoPulseScale = 0.6f;
constexpr float kGoPulseSeconds = 0.1f;
constexpr float kGoReleaseSeconds = 0.05f;

// Boards after the 21st spin a few creatures by -40.0 to +39.9 degrees a second.
constexpr int kSpinFromStage = 21;
constexpr std::uint32_t kSpinSteps = 800;
constexpr double kSpinStep = 0.1;
constexpr double kSpinOffset = 40.0;

}  // namespace

BoardLayer::BoardLayer(const Rules& rules, GameContext& game) : rules_(rules), game_(game) {}

bool BoardLayer::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    initData();
    setupBg();
    return true;
}

void BoardLayer::initData()
{
    winSize_ = game_.gc().winsize();
    targetId_ = 0;
    stage_ = 0;
    phase_ = BoardPhase::Countdown;
    resumeTo_ = BoardPhase::Countdown;
    followTouchSwitch();
    seats_.clear();
    for (const SeatLayout& layout : seatLayouts()) {
        seats_.push_back(Seat{layout, nullptr, nullptr, {}, {}});
    }
}

BoardLayer::Seat* BoardLayer::seat(int player)
{
    if (player < 1 || player > playerCount()) {
        return nullptr;
    }
    return &seats_[static_cast<std::size_t>(player - 1)];
}

const BoardLayer::Seat* BoardLayer::seat(int player) const
{
    return const_cast<BoardLayer*>(this)->seat(player);
}

PausePad* BoardLayer::pausePad() const
{
    return dynamic_cast<PausePad*>(getChildByTag(LayerTags::kPausePad));
}

void BoardLayer::addPauseButton(const std::string& picture, const engine::Vec2& spot, int z)
{
    engine::RefPtr<engine::MenuItemImage> button =
        engine::MenuItemImage::create(game_.images().frameForImageName(picture), game_.images().frameForImageName(picture),
                                      [this](engine::Ref*) { pauseCallback(); });
    button->setPosition(spot);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({button});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, z);
}

void BoardLayer::armFirstBoard()
{
    initSprites();
    scheduleOnce([this](float elapsed) { showFirstBoard(elapsed); }, kFirstBoardDelay, kFirstBoardTimer);
}

void BoardLayer::showFirstBoard(float elapsed)
{
    createSprite(elapsed);
    boardShown();
}

void BoardLayer::addPauseFurniture(const char* plusPicture)
{
    engine::RefPtr<PausePad> pad = PausePad::create(game_);
    pad->setVisible(false);
    pad->setOnGo([this] { resumeOnClick(); });
    pad->setOnHome([&home = game_.home()] { home.goHome(); });
    pad->setOnHomePress([&home = game_.home()] { home.getReady(); });
    addChild(pad, pad->getLocalZOrder(), LayerTags::kPausePad);

    engine::RefPtr<engine::ColorLayer> dimmer =
        engine::ColorLayer::create(LayerTags::kDimmerColour, winSize_.width, winSize_.height);
    dimmer->setVisible(false);
    addChild(dimmer, LayerTags::kPauseDimmerZ, LayerTags::kDimmer);

    plusSprite_ = engine::Sprite::create(game_.images().frameForImageName(plusPicture));
    plusSprite_->setVisible(false);
    addChild(plusSprite_, LayerTags::kFurnitureZ);
    minusSprite_ = engine::Sprite::create(game_.images().frameForImageName(kMinusPicture));
    minusSprite_->setVisible(false);
    addChild(minusSprite_, LayerTags::kFurnitureZ);
}

void BoardLayer::drawTargetId()
{
    targetId_ = static_cast<int>(game_.random().next() % rules_.targetIds) + 1;
}

void BoardLayer::addTwinCopy(int player, const std::string& name)
{
    addCreature(player, name, seat(player)->layout.twinPlacement, targetId_);
}

void BoardLayer::addOwnCreature(int player, const std::string& name)
{
    addCreature(player, name, seat(player)->layout.ownPlacement, 0);
}

// A creature needs a point of its region: without one (no stage.xml, a short layout) it is left off
// the board rather than piled in a corner where it could still be touched.
void BoardLayer::addCreature(int player, const std::string& name, Placement placement, int id)
{
    Seat& owner = *seat(player);
    if (owner.points.empty()) {
        return;
    }
    engine::RefPtr<SeaSprite> creature = SeaSprite::create(game_);
    (creature.get()->*placement)(board_, owner.points, name);
    creature->setID(id);
    addChild(creature);
    board_.push_back(creature);
}

void BoardLayer::spinSomeCreatures()
{
    if (stage_ < kSpinFromStage || board_.empty()) {
        return;
    }
    const std::uint32_t spinners = game_.random().next() % rules_.spinnerLimit;
    for (std::uint32_t i = 0; i < spinners; ++i) {
        SeaSprite* creature = board_[game_.random().below(static_cast<std::uint32_t>(board_.size()))].get();
        const double degreesPerSecond = (game_.random().next() % kSpinSteps) * kSpinStep - kSpinOffset;
        creature->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(1.0f, static_cast<float>(degreesPerSecond))));
    }
}

void BoardLayer::setupSprites()
{
    initSprites();
    createSprite(1.0f);
    boardShown();
}

void BoardLayer::boardShown()
{
    moveTo(BoardPhase::Playing);
}

void BoardLayer::moveTo(BoardPhase next)
{
    if (phase_ == BoardPhase::Over) {
        return;
    }
    if (phase_ == BoardPhase::Paused || phase_ == BoardPhase::Resuming) {
        resumeTo_ = next;
    } else {
        phase_ = next;
    }
    followTouchSwitch();
}

void BoardLayer::endGame()
{
    phase_ = BoardPhase::Over;
    followTouchSwitch();
}

BoardPhase BoardLayer::heldPhase() const
{
    return phase_ == BoardPhase::Paused || phase_ == BoardPhase::Resuming ? resumeTo_ : phase_;
}

// A pause leaves the switch as it was: the board refuses touches by its phase meanwhile.
void BoardLayer::followTouchSwitch()
{
    if (rules_.touchesOnlyInPlay) {
        setTouchEnabled(heldPhase() == BoardPhase::Playing);
    }
}

void BoardLayer::clearSprites()
{
    for (const engine::RefPtr<SeaSprite>& creature : board_) {
        removeChild(creature.get(), true);
    }
    board_.clear();
}

bool BoardLayer::takesTouches() const
{
    return !isTouchLocked();
}

void BoardLayer::onTouchesEnded(const std::vector<engine::Touch>& touches)
{
    if (touches.empty() || !takesTouches()) {
        return;
    }
    const engine::Vec2 p = convertToNodeSpace(touches.front().getLocation());
    // A copy: judging may start the board change, and one touch counts for every creature under it.
    const SeaSpriteList creatures = board_;
    for (const engine::RefPtr<SeaSprite>& creature : creatures) {
        if (creature->getBoundingBox().containsPoint(p)) {
            judgeTouch(*creature, p);
        }
    }
}

void BoardLayer::judgeTouch(SeaSprite& creature, const engine::Vec2& p)
{
    if (creature.getID() == targetId_) {
        twinTouched(p);
    } else {
        creature.error();
        wrongTouched(p);
    }
}

void BoardLayer::nextStage(int player)
{
    if (isAdvancing()) {
        return;
    }
    moveTo(BoardPhase::Advancing);
    celebrate(player);
    ++stage_;
    for (Seat& each : seats_) {
        each.names.clear();
    }
    followWithNextBoard();
    game_.sounds().playEffect(kCorrectSound);
}

void BoardLayer::sendTwinsTo(const engine::Vec2& spot, const std::function<void()>& arrived)
{
    for (const engine::RefPtr<SeaSprite>& creature : board_) {
        if (creature->getID() != targetId_) {
            continue;
        }
        creature->stopAllActions();
        creature->setLocalZOrder(LayerTags::kWonTwinZ);
        engine::RefPtr<engine::FiniteTimeAction> flight = engine::Spawn::create({
            engine::RotateTo::create(kTwinFlightSeconds, 0.0f),
            engine::ScaleTo::create(kTwinFlightSeconds, rules_.twinWonScale),
            engine::MoveTo::create(kTwinFlightSeconds, spot),
        });
        if (arrived) {
            flight = engine::Sequence::create({flight, engine::CallFunc::create(arrived)});
        }
        creature->runAction(flight);
    }
}

void BoardLayer::particle(int player)
{
    const Seat* owner = seat(player);
    if (!owner) {
        return;
    }
    engine::RefPtr<engine::ParticleEmitter> effect =
        engine::ParticleEmitter::createOneOff(&game_.engine().particles(), kCelebration, kCelebrationMostSeconds);
    if (!effect) {
        return;
    }
    effect->setPosition(owner->layout.centre);
    addChild(effect, LayerTags::kCelebrationZ);
}

bool BoardLayer::canPause() const
{
    const PausePad* pad = pausePad();
    return rules_.pausableIn.contains(phase_) && (!pad || !pad->isVisible());
}

void BoardLayer::pauseCallback()
{
    if (!canPause()) {
        return;
    }
    if (PausePad* pad = pausePad()) {
        pad->appear();
    }
    resumeTo_ = phase_;
    phase_ = BoardPhase::Paused;
    holdPlay();
    game_.sounds().playEffect(kPauseSound);
    getChildByTag(LayerTags::kDimmer)->setVisible(true);
}

void BoardLayer::resumeOnClick()
{
    PausePad* pad = pausePad();
    // A second press during the pulse would resume twice and could hide the next pause's pad.
    if (!pad || phase_ != BoardPhase::Paused || (rules_.goWaitsForThePad && !pad->getTouchEnable())) {
        return;
    }
    phase_ = BoardPhase::Resuming;
    Steps steps{
        engine::ScaleTo::create(kGoPulseSeconds, kGoPulseScale),
        engine::ScaleTo::create(kGoReleaseSeconds, 1.0f),
    };
    for (engine::RefPtr<engine::FiniteTimeAction>& step : afterGoPulse(*pad)) {
        steps.push_back(std::move(step));
    }
    pad->getResetItem()->runAction(engine::Sequence::create(std::move(steps)));
}

void BoardLayer::resumeCallback()
{
    if (phase_ != BoardPhase::Paused && phase_ != BoardPhase::Resuming) {
        return;
    }
    phase_ = resumeTo_;
    followTouchSwitch();
    releasePlay();
    game_.sounds().playEffect(kPauseSound);
    getChildByTag(LayerTags::kDimmer)->setVisible(false);
}

void BoardLayer::describeProps(engine::NodeProps& props) const
{
    engine::Layer::describeProps(props);
    props.set("stage", stage_);
    props.set("targetId", targetId_);
    props.set("touchLocked", isTouchLocked());
    props.set("advancing", isAdvancing());
    props.set("phase", std::string(nameOf(phase_)));
}
