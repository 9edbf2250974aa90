#include "game/play/SingleLayer.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBackOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/common/Celebration.h"
#include "game/common/GC.h"
#include "game/common/HomeRoute.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"
#include "game/widgets/GameClock.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/StartNum.h"

namespace {

constexpr float kDesignHeight = 1280.0f;
// The 3-2-1 countdown takes 2.6 s; the first board follows a tenth later.
constexpr float kFirstBoardDelay = 2.7f;
constexpr const char* kFirstBoardKey = "createSprite";
constexpr int kGameSeconds = 30;
constexpr int kBonusSeconds = 5;
constexpr int kPenaltySeconds = -1;

constexpr int kTargetIds = 123;
constexpr int kBonusEvery = 5;
constexpr const char* kBonusPicture = "game_time.png";
constexpr int kSpinFromStage = 21;
constexpr std::uint32_t kMostSpinners = 6;
constexpr std::uint32_t kSpinSteps = 800;
constexpr double kSpinStepDegrees = 0.1;
constexpr double kSpinSlowest = -40.0;
constexpr float kSpinSeconds = 1.0f;

constexpr int kFoundZOrder = 50;
constexpr float kFlySeconds = 0.3f;
constexpr float kNextBoardDelay = 0.4f;
constexpr int kParticleZOrder = 99;
constexpr const char* kParticleFile = "ture_pao.plist";

constexpr int kFurnitureZOrder = 100;
constexpr int kEndDimmerZOrder = 1;
constexpr int kPauseDimmerZOrder = 1000;
constexpr float kPauseButtonX = 89.0f;
constexpr float kPauseButtonTop = 1201.0f;
constexpr float kWarningScale = 1000.0f;
constexpr float kWarningFadeSeconds = 0.9f;

constexpr float kTextScale = 3.0f;
constexpr float kTextRise = 300.0f;
constexpr float kTextRiseSeconds = 0.8f;
constexpr float kTextFlySeconds = 0.6f;
constexpr float kTextFadeSeconds = 0.1f;
constexpr float kClockX = 416.5f;
constexpr float kClockTop = 1216.5f;

constexpr float kGoPressSeconds = 0.1f;
constexpr float kGoReleaseSeconds = 0.05f;
constexpr float kGoPressedScale = 0.6f;
constexpr float kPadLeaveSeconds = 0.5f;

constexpr const char* kCorrectSound = "correct.wav";
constexpr const char* kTimeSound = "addtime.wav";
constexpr const char* kPauseSound = "pause.wav";

}  // namespace

engine::RefPtr<SingleLayer> SingleLayer::create()
{
    return make(new SingleLayer());
}

bool SingleLayer::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    initData();
    setupBg();
    setTouchEnabled(true);
    return true;
}

int SingleLayer::pictureCountForStage(int stage)
{
    if (stage >= 14) {
        return 9;
    }
    if (stage >= 11) {
        return 8;
    }
    return (stage + 2) / 2 + 2;
}

void SingleLayer::initData()
{
    winSize_ = GC::winsize();
    touchLocked_ = true;
}

void SingleLayer::setupBg()
{
    engine::RefPtr<ScoreLabel> resultPad = ScoreLabel::create();
    resultPad->setOnNext(HomeRoute::goHome);
    addChild(resultPad, resultPad->getLocalZOrder(), kResultPadTag);
    startNum_ = StartNum::create();
    addChild(startNum_, startNum_->getLocalZOrder());
    startNum_->begin();
    initSprites();
    scheduleOnce([this](float elapsed) { createSprite(elapsed); }, kFirstBoardDelay, kFirstBoardKey);
    addPauseButton();
    addPausePad();
    engine::RefPtr<engine::ColorLayer> dimmer =
        engine::ColorLayer::create(LayerTags::kDimmerColour, winSize_.width, winSize_.height);
    dimmer->setVisible(false);
    addChild(dimmer, kPauseDimmerZOrder, kDimmerTag);
    plusSprite_ = addFlyingText("game_plus5.png");
    minusSprite_ = addFlyingText("game_text_sub.png");
    addWarningFlash();
}

void SingleLayer::addPauseButton()
{
    const std::string picture = "game_bt_menu.png";
    engine::RefPtr<engine::MenuItemImage> button = engine::MenuItemImage::create(
        ImageManager::frameForImageName(picture), ImageManager::frameForImageName(picture),
        [this](engine::Ref*) { pauseCallback(); });
    button->setPosition(kPauseButtonX, winSize_.height - kDesignHeight + kPauseButtonTop);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({button});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu);
}

void SingleLayer::addPausePad()
{
    engine::RefPtr<PausePad> pad = PausePad::create();
    pad->setVisible(false);
    pad->setOnGo([this] { resumeOnClick(); });
    pad->setOnHome(HomeRoute::goHome);
    addChild(pad, pad->getLocalZOrder(), kPausePadTag);
}

engine::RefPtr<engine::Sprite> SingleLayer::addFlyingText(const char* picture)
{
    engine::RefPtr<engine::Sprite> text = engine::Sprite::create(ImageManager::frameForImageName(picture));
    text->setVisible(false);
    addChild(text, kFurnitureZOrder);
    return text;
}

void SingleLayer::addWarningFlash()
{
    engine::RefPtr<engine::Sprite> flash = engine::Sprite::create(ImageManager::frameForImageName("red.png"));
    flash->setPosition(winSize_.width / 2.0f, winSize_.height / 2.0f);
    flash->setScale(kWarningScale);
    flash->setOpacity(0);
    addChild(flash, kFurnitureZOrder, kWarningFlashTag);
}

void SingleLayer::initSprites()
{
    bonusTaken_ = false;
    const int count = pictureCountForStage(stage_);
    NameList drawn = DataModel::getInstance()->createNameWithNum(count);
    if (static_cast<int>(drawn.size()) > count - 1) {
        drawn.resize(count - 1);
    }
    names_ = std::move(drawn);
    points_ = DataModel::getInstance()->createSingleWithNum(count);
}

void SingleLayer::createSprite(float)
{
    if (stage_ == 0) {
        startTick();
    }
    targetId_ = static_cast<int>(engine::Random::next() % kTargetIds) + 1;
    unlockBoard();
    if (isBonusBoard()) {
        targetId_ = kBonusId;
    }
    addTwins();
    addOthers();
    if (stage_ >= kSpinFromStage) {
        spinSomeCreatures();
    }
}

bool SingleLayer::isBonusBoard() const
{
    return stage_ != 0 && (stage_ + 1) % kBonusEvery == 0;
}

void SingleLayer::addTwins()
{
    std::string twin;
    if (isBonusBoard()) {
        twin = kBonusPicture;
        if (!names_.empty()) {
            names_.pop_back();
        }
    } else {
        if (names_.empty()) {
            engine::Log::write("SingleLayer: no creature names for this board; it has no twins");
            return;
        }
        const auto chosen = names_.begin() + engine::Random::below(static_cast<std::uint32_t>(names_.size()));
        twin = *chosen;
        names_.erase(chosen);
    }
    addCreature(twin, targetId_);
    addCreature(twin, targetId_);
}

void SingleLayer::addOthers()
{
    for (const std::string& name : names_) {
        addCreature(name, 0);
    }
}

// A creature needs a layout point: without one (no stage.xml, a short layout) it is left off the
// board rather than piled in a corner where it could still be touched.
void SingleLayer::addCreature(const std::string& name, int id)
{
    if (points_.empty()) {
        return;
    }
    engine::RefPtr<SeaSprite> creature = SeaSprite::create();
    creature->initWithName(board_, points_, name);
    creature->setID(id);
    addChild(creature);
    board_.push_back(creature);
}

void SingleLayer::spinSomeCreatures()
{
    const std::uint32_t spinners = engine::Random::next() % kMostSpinners;
    for (std::uint32_t i = 0; i < spinners && !board_.empty(); ++i) {
        SeaSprite& creature = *board_[engine::Random::below(static_cast<std::uint32_t>(board_.size()))];
        const double degrees = (engine::Random::next() % kSpinSteps) * kSpinStepDegrees + kSpinSlowest;
        creature.runAction(
            engine::RepeatForever::create(engine::RotateBy::create(kSpinSeconds, static_cast<float>(degrees))));
    }
}

void SingleLayer::startTick()
{
    engine::Log::info("start tick");
    engine::RefPtr<GameClock> gameClock = GameClock::create();
    gameClock->setScoreSource([this] { return stage_; });
    gameClock->setOnWarning([this] { tick5(); });
    gameClock->setOnTimeUp([this](const GameClock::Result& result) { timeUp(result); });
    gameClock->setTime(kGameSeconds);
    addChild(gameClock, gameClock->getLocalZOrder(), kClockTag);
    gameClock->start();
}

void SingleLayer::setupSprites()
{
    initSprites();
    createSprite(1.0f);
    advancing_ = false;
    unlockBoard();
}

void SingleLayer::clearSprites()
{
    for (const engine::RefPtr<SeaSprite>& creature : board_) {
        removeChild(creature.get(), true);
    }
    board_.clear();
}

void SingleLayer::nextStage()
{
    if (advancing_) {
        return;
    }
    advancing_ = true;
    for (const engine::RefPtr<SeaSprite>& creature : board_) {
        if (creature->getID() == targetId_) {
            flyToCentre(*creature);
        }
    }
    ++stage_;
    names_.clear();
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kNextBoardDelay),
        engine::CallFunc::create([this] { clearSprites(); }),
        engine::CallFunc::create([this] { setupSprites(); }),
    }));
    SoundManager::playEffect(kCorrectSound);
}

void SingleLayer::flyToCentre(SeaSprite& twin)
{
    twin.stopAllActions();
    twin.setLocalZOrder(kFoundZOrder);
    const engine::Vec2 centre(winSize_.width / 2.0f, winSize_.height / 2.0f);
    twin.runAction(engine::Sequence::create({
        engine::Spawn::create({
            engine::RotateTo::create(kFlySeconds, 0.0f),
            engine::ScaleTo::create(kFlySeconds, 1.0f),
            engine::MoveTo::create(kFlySeconds, centre),
        }),
        engine::CallFunc::create([this] { particleCenter(); }),
    }));
}

void SingleLayer::particleCenter()
{
    engine::RefPtr<engine::ParticleEmitter> effect = engine::ParticleEmitter::createOneOff(kParticleFile, kCelebrationMostSeconds);
    if (!effect) {
        return;
    }
    effect->setPosition(winSize_.width / 2.0f, winSize_.height / 2.0f);
    addChild(effect, kParticleZOrder);
}

void SingleLayer::setTouchEnable(bool enable)
{
    touchLocked_ = !enable;
}

void SingleLayer::onTouchesEnded(const std::vector<engine::Touch>& touches)
{
    GameClock* gameClock = clock();
    if (touches.empty() || !gameClock) {
        return;
    }
    if (gameClock->getTime() <= 0.0f) {
        touchLocked_ = true;
    }
    if (touchLocked_) {
        return;
    }
    const engine::Vec2 point = convertToNodeSpace(touches.front().getLocation());
    // A copy: judging may start the board change, and one touch counts for every picture under it.
    const SeaSpriteList touched = board_;
    for (const engine::RefPtr<SeaSprite>& creature : touched) {
        if (creature->getBoundingBox().containsPoint(point)) {
            judgeTouch(*creature, point);
        }
    }
}

void SingleLayer::judgeTouch(SeaSprite& creature, const engine::Vec2& point)
{
    if (creature.getID() == targetId_) {
        nextStage();
    } else {
        creature.error();
        subTime(point.x, point.y);
    }
    if (creature.getID() == kBonusId && !bonusTaken_) {
        bonusTaken_ = true;
        addTime(point.x, point.y);
    }
}

void SingleLayer::addTime(float x, float y)
{
    if (GameClock* gameClock = clock()) {
        gameClock->setTime(kBonusSeconds);
    }
    flyIntoClock(*plusSprite_, x, y);
}

void SingleLayer::subTime(float x, float y)
{
    if (GameClock* gameClock = clock()) {
        gameClock->setTime(kPenaltySeconds);
    }
    flyIntoClock(*minusSprite_, x, y);
}

// The text rises from the touch point, then flies into the clock and vanishes: 1.5 s in all.
void SingleLayer::flyIntoClock(engine::Sprite& text, float x, float y)
{
    text.setPosition(x, y);
    text.setVisible(true);
    const engine::Vec2 clockSpot(kClockX, winSize_.height - kDesignHeight + kClockTop);
    text.runAction(engine::Sequence::create({
        engine::FadeIn::create(0.0f),
        engine::ScaleTo::create(0.0f, kTextScale),
        engine::MoveBy::create(kTextRiseSeconds, {0.0f, kTextRise}),
        engine::Spawn::create({
            engine::EaseBackOut::create(engine::MoveTo::create(kTextFlySeconds, clockSpot)),
            engine::ScaleTo::create(kTextFlySeconds, 1.0f),
        }),
        engine::FadeOut::create(kTextFadeSeconds),
    }));
    SoundManager::playEffect(kTimeSound);
}

void SingleLayer::tick5()
{
    if (engine::Node* flash = getChildByTag(kWarningFlashTag)) {
        flash->runAction(engine::Sequence::create({
            engine::FadeIn::create(0.0f),
            engine::FadeOut::create(kWarningFadeSeconds),
        }));
    }
}

void SingleLayer::timeUp(const GameClock::Result& result)
{
    setTouchEnable(false);
    const engine::Size window = GC::winsize();
    addChild(engine::ColorLayer::create(LayerTags::kDimmerColour, window.width, window.height), kEndDimmerZOrder,
             kDimmerTag);
    if (auto* pad = dynamic_cast<ScoreLabel*>(getChildByTag(kResultPadTag))) {
        pad->showResult(result.score, result.best, result.newBest);
    }
}

void SingleLayer::pauseCallback()
{
    if (touchLocked_ || isTimeUp()) {
        return;
    }
    if (auto* pad = dynamic_cast<PausePad*>(getChildByTag(kPausePadTag))) {
        pad->appear();
    }
    touchLocked_ = true;
    paused_ = true;
    SoundManager::playEffect(kPauseSound);
    getChildByTag(kDimmerTag)->setVisible(true);
    if (GameClock* gameClock = clock()) {
        gameClock->pause();
    }
}

void SingleLayer::resumeOnClick()
{
    auto* pad = dynamic_cast<PausePad*>(getChildByTag(kPausePadTag));
    if (!pad || !pad->getTouchEnable()) {
        return;
    }
    pad->getResetItem()->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kGoPressSeconds, kGoPressedScale),
        engine::ScaleTo::create(kGoReleaseSeconds, 1.0f),
        engine::CallFunc::create([pad] { pad->disAppear(); }),
        engine::DelayTime::create(kPadLeaveSeconds),
        engine::CallFunc::create([this] { resumeCallback(); }),
    }));
}

void SingleLayer::resumeCallback()
{
    paused_ = false;
    touchLocked_ = false;
    SoundManager::playEffect(kPauseSound);
    getChildByTag(kDimmerTag)->setVisible(false);
    if (GameClock* gameClock = clock()) {
        gameClock->resume();
    }
}

void SingleLayer::unlockBoard()
{
    touchLocked_ = paused_ || isTimeUp();
}

GameClock* SingleLayer::clock() const
{
    return dynamic_cast<GameClock*>(getChildByTag(kClockTag));
}

bool SingleLayer::isTimeUp() const
{
    const GameClock* gameClock = clock();
    return gameClock && (gameClock->isEnded() || gameClock->getTime() <= 0.0f);
}

std::string SingleLayer::getTypeName() const
{
    return "SingleLayer";
}

void SingleLayer::describeProps(engine::NodeProps& props) const
{
    engine::Layer::describeProps(props);
    props.set("stage", stage_);
    props.set("targetId", targetId_);
    props.set("touchLocked", touchLocked_);
    props.set("advancing", advancing_);
    props.set("bonusTaken", bonusTaken_);
}
