#include "game/frontend/HomeScene.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/core/Log.h"
#include "engine/platform/EngineContext.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/FadeTransition.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/MenuItemToggle.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/LateFiles.h"
#include "game/common/ResourceNames.h"
#include "game/common/SoundManager.h"
#include "game/frontend/BallBtn.h"
#include "game/play/GameScene.h"

namespace {

constexpr float kDesignHeight = 1280.0f;
// Windows lower than this move the bubbles, the logo and the pad down to keep them clear.
constexpr float kShortWindowHeight = 1100.0f;
constexpr float kShortWindowShift = 100.0f;

constexpr int kBackgroundZ = -100;
constexpr int kParticlesZ = -1;
constexpr int kFirstBubbleZ = 10;
constexpr int kBubbleCount = 4;

// The logo drops in from as far above the top edge as (394, 1650) is above an 800 x 1280 screen,
// so it starts out of sight on the tallest phone too.
constexpr float kLogoStartAboveTop = 1650.0f - kDesignHeight;
constexpr engine::Vec2 kLogoTarget{394, 980};
constexpr float kLogoDropSeconds = 0.5f;

constexpr engine::Vec2 kPadRest{410, 780};
// The pad rises this far into its resting place, and sinks as far when bubble 1 leaves.
constexpr float kPadRise = 168.0f;
constexpr float kPadSeconds = 0.5f;

// Digit slots on the pad picture: hundreds, tens and ones, 20 points apart.
constexpr float kPresentHundredsX = 142.0f;
constexpr float kBestHundredsX = 400.0f;
constexpr float kDigitSpacing = 20.0f;
constexpr float kDigitY = 55.0f;
constexpr float kDigitScale = 0.5f;
constexpr engine::Color3B kDigitColor{33, 110, 142};
// The pad has three slots and there are only the digit pictures 0 to 9.
constexpr int kLargestShownStage = 999;

constexpr engine::Vec2 kSoundSwitchOrigin{104, 88};

// The hand-over to a game fades through this all but black.
constexpr engine::Color3B kFadeColor{1, 1, 1};

const char* const kBackground = "home_bg.jpg";
const char* const kLogo = "home_logo.png";
const char* const kBestPad = "home_best.png";
const char* const kSoundOn = "home_sound_on.png";
const char* const kSoundOff = "home_sound_off.png";
const char* const kParticles = "home_pao.plist";
const char* const kMusic = "home.wav";

struct PadDigit {
    int slot;  // 0 hundreds, 1 tens, 2 ones
    int digit;
};

// The ones digit always shows; tens show when they or the hundreds are non-zero. Ones come first,
// then hundreds and tens, which is the order the sprites are added in.
std::vector<PadDigit> padDigits(int number)
{
    const int shown = std::clamp(number, 0, kLargestShownStage);
    const int hundreds = shown / 100;
    const int tens = shown / 10 % 10;
    std::vector<PadDigit> digits{{2, shown % 10}};
    if (hundreds != 0) {
        digits.push_back({0, hundreds});
        digits.push_back({1, tens});
    } else if (tens != 0) {
        digits.push_back({1, tens});
    }
    return digits;
}

engine::RefPtr<engine::Sprite> spriteOf(ImageManager& images, const std::string& picture)
{
    return engine::Sprite::create(images.frameForImageName(picture));
}

std::string digitPicture(int digit)
{
    char name[16];
    std::snprintf(name, sizeof name, "t%d.png", digit);
    return name;
}

}  // namespace

void HomeScene::getFirstFrameReady(GameContext& game)
{
    game.images().prepareTexture(kBackground);
}

engine::RefPtr<engine::Scene> HomeScene::createScene(GameContext& game)
{
    return engine::Scene::createWith(create(game));
}

engine::RefPtr<HomeScene> HomeScene::create(GameContext& game)
{
    return make(new HomeScene(game));
}

HomeScene::HomeScene(GameContext& game) : game_(game) {}

bool HomeScene::init()
{
    if (!Layer::init()) {
        return false;
    }
    initData();
    setupNodes();
    return true;
}

// The switch shows the setting, and what the player hears follows it, whichever way they came home.
void HomeScene::initData()
{
    game_.progress().storeFourPlayers(false);
    soundOn_ = game_.sound().isOn();
    game_.sound().applyToAudio();
}

void HomeScene::setupNodes()
{
    const float shift = game_.gc().winsize().height < kShortWindowHeight ? kShortWindowShift : 0.0f;
    addBackground();
    addBubbles(shift);
    addLogo(shift);
    addBestPad(shift);
    addSoundSwitch();
    addParticles();
}

void HomeScene::addBackground()
{
    const engine::Size visible = game_.gc().visible_size();
    engine::RefPtr<engine::Sprite> background = spriteOf(game_.images(), kBackground);
    background->setScaleY(visible.height / kDesignHeight);
    background->setPosition(visible.width / 2.0f, visible.height / 2.0f);
    addChild(background, kBackgroundZ);
}

void HomeScene::addBubbles(float shift)
{
    for (int num = 1; num <= kBubbleCount; ++num) {
        engine::RefPtr<BallBtn> bubble = BallBtn::createWithNum(game_, num);
        if (!bubble) {
            continue;
        }
        bubble->getItem()->setCallback([this](engine::Ref* sender) { btnCallback(sender); });
        const int tag = num - 1;
        bubble->setTag(tag);
        bubble->getItem()->setTag(tag);
        bubble->setPositionY(bubble->getPositionY() - shift);
        addChild(bubble, num == 1 ? kFirstBubbleZ : 0);
    }
}

void HomeScene::addLogo(float shift)
{
    engine::RefPtr<engine::Sprite> logo = spriteOf(game_.images(), kLogo);
    logo->setPosition(kLogoTarget.x, game_.gc().winsize().height + kLogoStartAboveTop);
    addChild(logo);
    const engine::Vec2 target = kLogoTarget - engine::Vec2(0.0f, shift);
    logo->runAction(engine::EaseBounceOut::create(engine::MoveTo::create(kLogoDropSeconds, target)));
}

void HomeScene::addBestPad(float shift)
{
    const int present = game_.progress().presentStage();
    const int best = game_.progress().bestStage();
    std::printf("%d,%d\n", present, best);
    std::fflush(stdout);

    engine::RefPtr<engine::Sprite> pad = spriteOf(game_.images(), kBestPad);
    pad->setPosition(kPadRest - engine::Vec2(0.0f, shift + kPadRise));
    addChild(pad, 0, kBestPadTag);
    addDigits(pad.get(), present, kPresentHundredsX);
    addDigits(pad.get(), best, kBestHundredsX);

    pad->setOpacity(0);
    pad->runAction(engine::Sequence::create({
        engine::DelayTime::create(0.0f),
        engine::Spawn::create({
            engine::ScaleTo::create(kPadSeconds, 1.0f),
            engine::FadeIn::create(kPadSeconds),
            engine::MoveBy::create(kPadSeconds, {0.0f, kPadRise}),
        }),
    }));
    for (const engine::RefPtr<engine::Node>& digit : pad->getChildren()) {
        digit->setOpacity(0);
        digit->runAction(engine::Sequence::create({
            engine::DelayTime::create(0.0f),
            engine::FadeIn::create(kPadSeconds),
        }));
    }
}

void HomeScene::addDigits(engine::Node* pad, int number, float hundredsX)
{
    for (const PadDigit& place : padDigits(number)) {
        engine::RefPtr<engine::Sprite> digit = spriteOf(game_.images(), digitPicture(place.digit));
        digit->setScale(kDigitScale);
        digit->setColor(kDigitColor);
        digit->setPosition(hundredsX + place.slot * kDigitSpacing, kDigitY);
        pad->addChild(digit);
    }
}

void HomeScene::addSoundSwitch()
{
    auto imageItem = [this](const char* picture) -> engine::RefPtr<engine::MenuItem> {
        return engine::MenuItemImage::create(game_.images().frameForImageName(picture),
                                             game_.images().frameForImageName(picture), nullptr);
    };
    engine::RefPtr<engine::MenuItemToggle> toggle = engine::MenuItemToggle::create(
        [this](engine::Ref* sender) { btnCallback(sender); }, {imageItem(kSoundOn), imageItem(kSoundOff)});
    toggle->setTag(kSoundSwitchTag);
    toggle->setSelectedIndex(soundOn_ ? 0 : 1);
    toggle->setPosition(0.0f, 0.0f);
    engine::RefPtr<engine::Menu> menu = engine::Menu::create({toggle});
    menu->setAnchorPoint({0.0f, 0.0f});
    menu->setPosition(kSoundSwitchOrigin);
    addChild(menu);
}

void HomeScene::addParticles()
{
    engine::RefPtr<engine::ParticleEmitter> bubbles = engine::ParticleEmitter::create(&game_.engine().particles(), kParticles);
    if (bubbles) {
        addChild(bubbles, kParticlesZ);
    }
}

void HomeScene::btnCallback(engine::Ref* sender)
{
    const auto* node = dynamic_cast<const engine::Node*>(sender);
    const int tag = node ? node->getTag() : -1;
    if (tag >= 0 && tag < kBubbleCount) {
        pressBubble(tag);
    } else if (tag == kSoundSwitchTag) {
        switchSound();
    }
}

void HomeScene::pressBubble(int tag)
{
    if (startPressed_) {
        return;
    }
    startPressed_ = true;
    game_.showing(GameContext::Screen::HomeLeaving);
    if (auto* bubble = dynamic_cast<BallBtn*>(getChildByTag(tag))) {
        bubble->onClick();
    }
    const int players = tag + 1;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kStartDelay),
        engine::CallFunc::create([this, players] { startMode(players); }),
    }));
    if (players == 1) {
        sendPadAway();
    }
}

void HomeScene::sendPadAway()
{
    engine::Node* pad = getChildByTag(kBestPadTag);
    if (!pad) {
        return;
    }
    pad->runAction(engine::Spawn::create({
        engine::ScaleTo::create(kPadSeconds, 1.0f),
        engine::FadeOut::create(kPadSeconds),
        engine::MoveBy::create(kPadSeconds, {0.0f, -kPadRise}),
    }));
    for (const engine::RefPtr<engine::Node>& digit : pad->getChildren()) {
        digit->runAction(engine::FadeOut::create(kPadSeconds));
    }
}

void HomeScene::switchSound()
{
    soundOn_ = !soundOn_;
    game_.sound().switchTo(soundOn_);
}

void HomeScene::startMode(int players)
{
    const auto mode = static_cast<GameMode>(players);
    game_.chooseMode(mode);
    engine::RefPtr<GameScene> game = GameScene::create(game_, mode);
    if (!game) {
        engine::Log::write("HomeScene: the game scene could not be built; staying home");
        return;
    }
    game_.engine().director().replaceScene(
        engine::FadeTransition::create(kFadeSeconds, game, kFadeColor));
}

void HomeScene::playMusic()
{
    if (!game_.lateFiles().notHereYet(kMusic)) {
        game_.sounds().playBackgroundMusic(kMusic, true);
    }
}

// Its own countdown (the delayed start) waits; the children's animations go on.
void HomeScene::holdStart(bool hold)
{
    if (hold) {
        pause();
    } else {
        resume();
    }
}

void HomeScene::onEnter()
{
    Layer::onEnter();
    game_.showing(GameContext::Screen::Home);
    game_.showingHome(*this);
    playMusic();
    game_.images().description();
    engine::Log::info("Home Scene onEnter");
}

void HomeScene::onExit()
{
    game_.leftHome(*this);
    Layer::onExit();
}

// The home pictures stay cached (compact, 3.9 MB in all): a return home must not decode them
// again. Their uploaded copies go once they are off screen a while.
void HomeScene::cleanup()
{
    Layer::cleanup();
    game_.images().description();
    engine::Log::info("Home Scene cleanup");
}

void HomeScene::describeProps(engine::NodeProps& props) const
{
    Layer::describeProps(props);
    props.set("startPressed", startPressed_);
    props.set("soundOn", soundOn_);
}
