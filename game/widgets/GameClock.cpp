#include "game/widgets/GameClock.h"

#include <algorithm>

#include "engine/actions/EaseBounceOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/NodeProps.h"
#include "game/shell/GC.h"
#include "game/shell/ImageManager.h"
#include "game/shell/LayerTags.h"
#include "game/shell/SoundManager.h"
#include "game/shell/StoredKeys.h"
#include "game/widgets/GameNum.h"
#include "game/widgets/ScoreLabel.h"

namespace {

constexpr int kZOrder = 100;
constexpr float kTickSeconds = 0.1f;
constexpr const char* kTickKey = "tick";
// The display has two places for whole seconds; a longer time shows as 99.9 and keeps counting.
constexpr int kLargestShownTenths = 999;
// Until the first setTime no digit matches the remembered number, so the first redraw always draws.
constexpr int kNoDigitYet = 100;
constexpr int kFlashFirstTenths = 50;
constexpr int kFlashLastTenths = 10;

constexpr int kDimmerZOrder = 1;
constexpr float kPadX = 396.0f;
constexpr float kPadDropSeconds = 0.5f;
constexpr const char* kEndSound = "win.wav";

bool isWarningTenths(int tenths)
{
    return tenths >= kFlashLastTenths && tenths <= kFlashFirstTenths && tenths % 10 == 0;
}

void showDigit(GameNum& digit, int value)
{
    digit.changeNum("t" + std::to_string(value), -1);
    digit.setNum(value);
}

}  // namespace

engine::RefPtr<GameClock> GameClock::create()
{
    return make(new GameClock());
}

bool GameClock::init()
{
    if (!engine::Sprite::init()) {
        return false;
    }
    initData();
    return true;
}

void GameClock::initData()
{
    setLocalZOrder(kZOrder);
    seconds_ = 0.0f;
    tenths_ = 0;
    const float height = GC::winsize().height;
    tensPos_ = {-60.0f, 20.5f};
    onesPos_ = {-21.5f, 20.5f};
    clockPos_ = {416.5f, height - 1280.0f + 1216.5f};
    tenthsPos_ = {35.0f, 20.5f};
    setSpriteFrame(ImageManager::frameForImageName("tpoint.png"));
    setPosition(clockPos_);
    ended_ = false;
    const engine::Vec2 positions[] = {tensPos_, onesPos_, tenthsPos_};
    engine::RefPtr<GameNum>* digits[] = {&tensNum_, &onesNum_, &tenthsNum_};
    for (int i = 0; i < 3; ++i) {
        *digits[i] = GameNum::create();
        (*digits[i])->setNum(kNoDigitYet);
        (*digits[i])->setPosition(positions[i]);
        addChild(*digits[i]);
    }
}

void GameClock::setTime(int seconds)
{
    tenths_ += 10 * seconds;
    showTime();
}

void GameClock::start()
{
    schedule([this](float elapsed) { tick(elapsed); }, kTickSeconds, kTickKey);
}

void GameClock::pause()
{
    unscheduleAllCallbacks();
}

void GameClock::resume()
{
    if (!ended_) {
        start();
    }
}

void GameClock::tick(float)
{
    --tenths_;
    showTime();
    if (tenths_ <= 0 && !ended_) {
        ended_ = true;
        end();
    }
    Owner* layer = owner();
    if (layer && isWarningTenths(tenths_)) {
        layer->tick5();
    }
}

void GameClock::showTime()
{
    const int shown = std::min(tenths_, kLargestShownTenths);
    int tens = shown / 100;
    int ones = (shown / 10) % 10;
    int tenth = shown % 10;
    if (tens < 0 || ones < 0 || tenth < 0) {
        tens = ones = tenth = 0;
    }
    showDigit(*tensNum_, tens);
    showDigit(*onesNum_, ones);
    showDigit(*tenthsNum_, tenth);
    seconds_ = static_cast<float>(tenths_ * 0.1);
}

void GameClock::end()
{
    unscheduleAllCallbacks();
    Owner* layer = owner();
    if (!layer) {
        return;
    }
    layer->setTouchEnable(false);
    const engine::Size window = GC::winsize();
    getParent()->addChild(engine::ColorLayer::create(LayerTags::kDimmerColour, window.width, window.height),
                          kDimmerZOrder, LayerTags::kDimmer);
    auto* pad = dynamic_cast<ScoreLabel*>(getParent()->getChildByTag(LayerTags::kResultPad));
    const int score = layer->getStage();
    const int best = storeResult(score, pad);
    if (pad) {
        dropResultPad(*pad, score, best);
    }
    SoundManager::playEffect(kEndSound);
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

// One transaction: a game ending at the same moment on the same data folder cannot slip its write
// between this read of the best and this write of a higher one, so the best never goes down.
int GameClock::storeResult(int score, ScoreLabel* pad) const
{
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    int best = StoredKeys::kBestStageDefault;
    store->transact([store, score, &best] {
        best = store->getIntegerForKey(StoredKeys::kBestStage, StoredKeys::kBestStageDefault);
        store->setIntegerForKey(StoredKeys::kPresentStage, score);
        if (score > best) {
            store->setIntegerForKey(StoredKeys::kBestStage, score);
        }
    });
    if (score <= best) {
        return best;
    }
    if (pad) {
        pad->addNew();
    }
    store->flush();
    return score;
}

void GameClock::dropResultPad(ScoreLabel& pad, int score, int best)
{
    pad.setScore(score);
    pad.setBest(best);
    const engine::Vec2 middle(kPadX, GC::winsize().height / 2.0f);
    pad.runAction(engine::EaseBounceOut::create(engine::MoveTo::create(kPadDropSeconds, middle)));
}

GameClock::Owner* GameClock::owner() const
{
    return dynamic_cast<Owner*>(getParent());
}

std::string GameClock::getTypeName() const
{
    return "GameClock";
}

void GameClock::describeProps(engine::NodeProps& props) const
{
    engine::Sprite::describeProps(props);
    props.set("tenths", tenths_);
    props.set("ended", ended_);
}
