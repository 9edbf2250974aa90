#include "game/multi/MultiLayer.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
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
#include "engine/platform/AudioEngine.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/NodeProps.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/play/GameScene.h"
#include "game/common/Celebration.h"
#include "game/common/GC.h"
#include "game/common/HomeRoute.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/StartNum.h"
#include "game/widgets/WinnerPad.h"

namespace {

constexpr const char* kLinePicture = "game_line.png";
constexpr const char* kPauseButtonPicture = "game_bt_paused.png";
constexpr const char* kPlusPicture = "game_text_add.png";
constexpr const char* kMinusPicture = "game_text_sub.png";
constexpr const char* kCelebration = "ture_pao.plist";
constexpr const char* kCorrectSound = "correct.wav";
constexpr const char* kWinSound = "win.wav";
constexpr const char* kPauseSound = "pause.wav";

// The dashed lines are 15-point dashes; the horizontal one spans the 800-point width.
constexpr float kDashSpacing = 15.0f;
constexpr int kHorizontalDashes = 55;
constexpr float kVerticalLineX = 400.0f;
constexpr float kPauseButtonX = 400.0f;
constexpr int kPauseButtonZ = 1;

constexpr int kTwinWonZ = 50;
constexpr int kCelebrationZ = 99;
constexpr int kFlyingTextZ = 100;
constexpr int kDimmerZ = 1000;

// The first board comes 0.1 s after the 2.6 s countdowns.
constexpr float kFirstBoardDelay = 2.7f;
constexpr const char* kFirstBoardTimer = "firstBoard";

// A won board: twins fly, the point counts, the board goes, then the next one comes.
constexpr float kTwinFlightSeconds = 0.3f;
constexpr float kScoreDelay = 0.3f;
constexpr float kWinCheckDelay = 0.4f;
constexpr float kNextBoardDelay = 0.5f;

constexpr float kTextGrowScale = 2.0f;
constexpr float kTextLegSeconds = 0.5f;

constexpr float kPadDropSeconds = 1.0f;

constexpr float kGoPulseScale = 0.6f;
constexpr float kGoPulseSeconds = 0.1f;
constexpr float kGoReleaseSeconds = 0.05f;
constexpr float kPadLeaveSeconds = 0.5f;

// Boards after the 21st spin up to seven creatures by -40.0 to +39.9 degrees a second.
constexpr int kSpinFromStage = 21;
constexpr std::uint32_t kMaxSpinners = 8;
constexpr std::uint32_t kSpinSteps = 800;
constexpr double kSpinStep = 0.1;
constexpr double kSpinOffset = 40.0;

constexpr std::uint32_t kTargetIdCount = 124;

}  // namespace

MultiLayer::MultiLayer(const Rules& rules) : rules_(rules) {}

bool MultiLayer::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    initData();
    setupBg();
    return true;
}

void MultiLayer::initData()
{
    winSize_ = GC::winsize();
    targetId_ = 0;
    stage_ = 0;
    seats_.clear();
    for (const SeatLayout& layout : seatLayouts()) {
        seats_.push_back(Seat{layout, nullptr, nullptr, {}, {}});
    }
}

MultiLayer::Seat* MultiLayer::seat(int player)
{
    if (player < 1 || player > playerCount()) {
        return nullptr;
    }
    return &seats_[static_cast<std::size_t>(player - 1)];
}

MultiScoreLabel* MultiLayer::getScoreLabel(int player) const
{
    if (player < 1 || player > playerCount()) {
        return nullptr;
    }
    return seats_[static_cast<std::size_t>(player - 1)].score.get();
}

int MultiLayer::boardSize() const
{
    return playerCount() * std::min(stage_ + 2, rules_.maxPerRegion);
}

void MultiLayer::addHorizontalLine()
{
    for (int i = 0; i < kHorizontalDashes; ++i) {
        engine::RefPtr<engine::Sprite> dash = engine::Sprite::create(ImageManager::frameForImageName(kLinePicture));
        dash->setPosition(kDashSpacing * static_cast<float>(i), winSize_.height / 2.0f);
        addChild(dash);
    }
}

void MultiLayer::addVerticalLine()
{
    const int dashes = static_cast<int>(std::floor(winSize_.height / kDashSpacing + 1.0f));
    for (int i = 0; i < dashes; ++i) {
        engine::RefPtr<engine::Sprite> dash = engine::Sprite::create(ImageManager::frameForImageName(kLinePicture));
        dash->setPosition(kVerticalLineX, kDashSpacing * static_cast<float>(i));
        dash->setRotation(90.0f);
        addChild(dash);
    }
}

void MultiLayer::addPauseButton()
{
    engine::RefPtr<engine::MenuItemImage> button =
        engine::MenuItemImage::create(ImageManager::frameForImageName(kPauseButtonPicture),
                                      ImageManager::frameForImageName(kPauseButtonPicture),
                                      [this](engine::Ref*) { pauseCallback(); });
    button->setPosition(kPauseButtonX, winSize_.height / 2.0f);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({button});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, kPauseButtonZ);
}

void MultiLayer::addStartNum(int player)
{
    Seat& owner = *seat(player);
    owner.startNum = StartNum::create();
    owner.startNum->setPosition(owner.layout.countdownSpot);
    owner.startNum->setRotation(owner.layout.countdownTurn);
    addChild(owner.startNum);
}

void MultiLayer::beginStartNum(int player)
{
    seat(player)->startNum->begin();
}

void MultiLayer::addScore(int player)
{
    Seat& owner = *seat(player);
    owner.score = MultiScoreLabel::create();
    owner.score->setPosition(owner.layout.counterSpot);
    owner.score->setRotation(owner.layout.counterTurn);
    addChild(owner.score);
}

void MultiLayer::armFirstBoard()
{
    initSprites();
    scheduleOnce([this](float elapsed) { createSprite(elapsed); }, kFirstBoardDelay, kFirstBoardTimer);
}

void MultiLayer::addPauseFurniture()
{
    engine::RefPtr<PausePad> pad = PausePad::create();
    pad->setVisible(false);
    pad->setTag(kPausePadTag);
    pad->setOnGo([this] { resumeOnClick(); });
    pad->setOnHome(HomeRoute::goHome);
    addChild(pad);

    engine::RefPtr<engine::ColorLayer> dimmer =
        engine::ColorLayer::create(LayerTags::kDimmerColour, winSize_.width, winSize_.height);
    dimmer->setVisible(false);
    addChild(dimmer, kDimmerZ, kDimmerTag);

    plusSprite_ = engine::Sprite::create(ImageManager::frameForImageName(kPlusPicture));
    plusSprite_->setVisible(false);
    addChild(plusSprite_, kFlyingTextZ);
    minusSprite_ = engine::Sprite::create(ImageManager::frameForImageName(kMinusPicture));
    minusSprite_->setVisible(false);
    addChild(minusSprite_, kFlyingTextZ);
}

void MultiLayer::drawTargetId()
{
    targetId_ = static_cast<int>(engine::Random::next() % kTargetIdCount) + 1;
}

void MultiLayer::dealNames(const NameList& names, int n, const std::vector<int>& dealOrder)
{
    const std::size_t dealt = std::min(names.size(), static_cast<std::size_t>(std::max(n - 1, 0)));
    for (std::size_t i = 0; i < dealt; ++i) {
        seat(dealOrder[(i + 1) % dealOrder.size()])->names.push_back(names[i]);
    }
}

void MultiLayer::addTwinCopy(int player, const std::string& name)
{
    addCreature(player, name, seat(player)->layout.twinPlacement, targetId_);
}

void MultiLayer::addOwnCreature(int player, const std::string& name)
{
    addCreature(player, name, seat(player)->layout.ownPlacement, 0);
}

// A creature needs a point of its region: without one (no stage.xml, a short layout) it is left off
// the board rather than piled in a corner where it could still be touched.
void MultiLayer::addCreature(int player, const std::string& name, Placement placement, int id)
{
    if (seat(player)->points.empty()) {
        return;
    }
    engine::RefPtr<SeaSprite> creature = SeaSprite::create();
    (creature.get()->*placement)(board_, seat(player)->points, name);
    creature->setID(id);
    addChild(creature);
    board_.push_back(creature);
}

void MultiLayer::spinSomeCreatures()
{
    if (stage_ < kSpinFromStage || board_.empty()) {
        return;
    }
    const std::uint32_t spinners = engine::Random::next() % kMaxSpinners;
    for (std::uint32_t i = 0; i < spinners; ++i) {
        SeaSprite* creature = board_[engine::Random::below(static_cast<std::uint32_t>(board_.size()))].get();
        const double degreesPerSecond = (engine::Random::next() % kSpinSteps) * kSpinStep - kSpinOffset;
        creature->runAction(
            engine::RepeatForever::create(engine::RotateBy::create(1.0f, static_cast<float>(degreesPerSecond))));
    }
}

void MultiLayer::setupSprites()
{
    initSprites();
    createSprite(1.0f);
    advancing_ = false;
    touchLocked_ = false;
}

void MultiLayer::clearSprites()
{
    for (const engine::RefPtr<SeaSprite>& creature : board_) {
        removeChild(creature.get(), true);
    }
    board_.clear();
}

void MultiLayer::onTouchesEnded(const std::vector<engine::Touch>& touches)
{
    if (touchLocked_ || touches.empty()) {
        return;
    }
    const engine::Vec2 p = convertToNodeSpace(touches.front().getLocation());
    // One touch on overlapping creatures counts for each of them.
    const SeaSpriteList creatures = board_;
    for (const engine::RefPtr<SeaSprite>& creature : creatures) {
        if (!creature->getBoundingBox().containsPoint(p)) {
            continue;
        }
        if (creature->getID() == targetId_) {
            if (const int player = playerAt(p); player != 0) {
                nextStage(player);
            }
            add(p);
        } else {
            creature->error();
            sub(p);
        }
    }
}

void MultiLayer::nextStage(int player)
{
    if (advancing_) {
        return;
    }
    advancing_ = true;
    if (Seat* winner = seat(player)) {
        engine::RefPtr<MultiScoreLabel> score = winner->score;
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kScoreDelay),
            engine::CallFunc::create([score] { score->addScore(); }),
            engine::CallFunc::create([this, player] { particle(player); }),
        }));
        for (const engine::RefPtr<SeaSprite>& creature : board_) {
            if (creature->getID() != targetId_) {
                continue;
            }
            creature->stopAllActions();
            creature->setLocalZOrder(kTwinWonZ);
            creature->runAction(engine::Spawn::create({
                engine::RotateTo::create(kTwinFlightSeconds, 0.0f),
                engine::ScaleTo::create(kTwinFlightSeconds, rules_.twinWonScale),
                engine::MoveTo::create(kTwinFlightSeconds, winner->layout.centre),
            }));
        }
    }
    ++stage_;
    for (Seat& each : seats_) {
        each.names.clear();
    }
    for (int checked = 1; checked <= playerCount(); ++checked) {
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kWinCheckDelay),
            engine::CallFunc::create([this, checked] { checkWin(checked); }),
        }));
    }
    engine::RefPtr<engine::Sequence> nextBoard = engine::Sequence::create({
        engine::DelayTime::create(kNextBoardDelay),
        engine::CallFunc::create([this] { setupSprites(); }),
    });
    nextBoard->setTag(kNextBoardActionTag);
    runAction(nextBoard);
    setTouchEnabled(false);
    SoundManager::playEffect(kCorrectSound);
}

void MultiLayer::add(const engine::Vec2& p)
{
    flyText(*plusSprite_, p);
}

void MultiLayer::sub(const engine::Vec2& p)
{
    if (Seat* loser = seat(playerAt(p))) {
        loser->score->subScore();
    }
    flyText(*minusSprite_, p);
}

// Outside every region the text stays where it is put and keeps its last turn.
void MultiLayer::flyText(engine::Sprite& text, const engine::Vec2& p)
{
    engine::Vec2 drift;
    if (const Seat* owner = seat(playerAt(p))) {
        drift = owner->layout.textDrift;
        text.setRotation(owner->layout.textTurn);
    }
    text.setPosition(p);
    text.setVisible(true);
    text.runAction(engine::Sequence::create({
        engine::FadeIn::create(0.0f),
        engine::ScaleTo::create(0.0f, kTextGrowScale),
        engine::MoveBy::create(kTextLegSeconds, drift),
        engine::Spawn::create({
            engine::ScaleTo::create(kTextLegSeconds, 0.0f),
            engine::FadeOut::create(kTextLegSeconds),
            engine::MoveBy::create(kTextLegSeconds, drift),
        }),
    }));
}

void MultiLayer::particle(int player)
{
    const Seat* owner = seat(player);
    if (!owner) {
        return;
    }
    engine::RefPtr<engine::ParticleEmitter> effect = engine::ParticleEmitter::createOneOff(kCelebration, kCelebrationMostSeconds);
    if (!effect) {
        return;
    }
    effect->setPosition(owner->layout.centre);
    addChild(effect, kCelebrationZ);
}

void MultiLayer::checkWin(int player)
{
    clearSprites();
    const Seat* owner = seat(player);
    if (!owner || owner->score->getScore() != MultiScoreLabel::kWinningScore) {
        return;
    }
    stopActionByTag(kNextBoardActionTag);
    showWinnerPad(owner->layout);
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    if (owner->layout.winStopsMusic) {
        audio->stopBackgroundMusic();
    }
    if (owner->layout.winPausesMusic) {
        audio->pauseBackgroundMusic();
    }
    for (int i = 0; i < owner->layout.winSounds; ++i) {
        SoundManager::playEffect(kWinSound);
    }
}

void MultiLayer::showWinnerPad(const SeatLayout& layout)
{
    engine::RefPtr<WinnerPad> pad = WinnerPad::create();
    pad->setPosition(layout.padStart);
    pad->setRotation(layout.padTurn);
    pad->setOnNext([this] { resetCallback(); });
    addChild(pad);
    pad->runAction(engine::EaseBounceOut::create(engine::MoveBy::create(kPadDropSeconds, layout.padMove)));
}

void MultiLayer::resetCallback()
{
    // Leaving the scene would otherwise free this layer while its own button is still being handled.
    const engine::RefPtr<MultiLayer> keepAlive(this);
    auto* scene = dynamic_cast<GameScene*>(getParent());
    if (!scene) {
        engine::Log::write("%s: no game scene to start a new game on", getTypeName().c_str());
        return;
    }
    removeFromParent();
    restartOn(*scene);
    engine::AudioEngine::getInstance()->stopAllEffects();
    SoundManager::playEffect(kPauseSound);
}

void MultiLayer::pauseCallback()
{
    if (pauseShown_) {
        return;
    }
    pauseShown_ = true;
    if (auto* pad = dynamic_cast<PausePad*>(getChildByTag(kPausePadTag))) {
        pad->appear();
    }
    touchLocked_ = true;
    for (Seat& each : seats_) {
        each.startNum->pause();
    }
    // Only the layer's own actions and timer stop; creatures, texts and effects play on.
    pause();
    if (rules_.pauseStopsEffects) {
        engine::AudioEngine::getInstance()->stopAllEffects();
    }
    SoundManager::playEffect(kPauseSound);
    getChildByTag(kDimmerTag)->setVisible(true);
}

void MultiLayer::resumeOnClick()
{
    auto* pad = dynamic_cast<PausePad*>(getChildByTag(kPausePadTag));
    // One resume per pause: a second press during the pulse would shrink away the next pause's pad.
    if (!pad || !pad->getTouchEnable() || resuming_) {
        return;
    }
    resuming_ = true;
    pad->getResetItem()->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kGoPulseSeconds, kGoPulseScale),
        engine::ScaleTo::create(kGoReleaseSeconds, 1.0f),
        engine::CallFunc::create([this] { resumeCallback(); }),
    }));
}

void MultiLayer::resumeCallback()
{
    if (auto* pad = dynamic_cast<PausePad*>(getChildByTag(kPausePadTag))) {
        pad->disAppear();
    }
    touchLocked_ = false;
    resuming_ = false;
    for (Seat& each : seats_) {
        each.startNum->resume();
    }
    resume();
    SoundManager::playEffect(kPauseSound);
    getChildByTag(kDimmerTag)->setVisible(false);
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kPadLeaveSeconds),
        engine::CallFunc::create([this] { pauseShown_ = false; }),
    }));
}

void MultiLayer::describeProps(engine::NodeProps& props) const
{
    engine::Layer::describeProps(props);
    props.set("stage", stage_);
    props.set("targetId", targetId_);
    props.set("touchLocked", touchLocked_);
    props.set("advancing", advancing_);
}
