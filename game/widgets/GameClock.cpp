/*
 * Counts time down in whole tenths of a second and shows it as digits. start schedules tick, which
 * takes off one tenth, redraws, ends the clock at zero and reports the warning seconds. tenths_ is
 * the count the clock decides by, and showTime derives seconds_ and the digits from it. Pausing
 * drops the schedule and keeps the count.
 */
#include "game/widgets/GameClock.h"

#include <algorithm>
#include <utility>

#include "engine/scene/NodeProps.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"
#include "game/widgets/GameNum.h"

namespace {

constexpr int kZOrder = 100;
constexpr float kTickSeconds = 0.1f;
constexpr const char* kTickKey = "tick";
// Whole seconds have two places; 100 s and more show three smaller digits in their room.
constexpr int kLargestShownTenths = GameNum::kLargestShown * 10 + 9;
// Until the first setTime no digit matches the remembered number, so the first redraw always draws.
constexpr int kNoDigitYet = 100;
constexpr int kFlashFirstTenths = 50;
constexpr int kFlashLastTenths = 10;

constexpr const char* kEndSound = "win.wav";

// True at 50, 40, 30, 20 and 10 tenths. Only tick asks, so a penalty from 5.4 s to 4.4 s skips the
// warning at 5, and added time can bring warnings round again.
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

GameClock::GameClock(GameContext& game) : game_(game) {}

engine::RefPtr<GameClock> GameClock::create(GameContext& game)
{
    return make(new GameClock(game));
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
    const float height = game_.gc().winsize().height;
    tensPos_ = {-60.0f, 20.5f};
    onesPos_ = {-21.5f, 20.5f};
    // Keeps the clock 63.5 below the top edge: y is 1216.5 in a window 1280 high and 1336.5 in one
    // 1400 high.
    clockPos_ = {416.5f, height - 1280.0f + 1216.5f};
    tenthsPos_ = {35.0f, 20.5f};
    setSpriteFrame(game_.images().frameForImageName("tpoint.png"));
    setPosition(clockPos_);
    ended_ = false;
    const engine::Vec2 positions[] = {tensPos_, onesPos_, tenthsPos_};
    engine::RefPtr<GameNum>* digits[] = {&tensNum_, &onesNum_, &tenthsNum_};
    for (int i = 0; i < 3; ++i) {
        *digits[i] = GameNum::create(game_);
        (*digits[i])->setNum(kNoDigitYet);
        (*digits[i])->setPosition(positions[i]);
        addChild(*digits[i]);
    }
    // Shares the tens digit's place and stays hidden until showTime has a time of 100 s or more to
    // show.
    hundredsNum_ = GameNum::create(game_);
    hundredsNum_->setNum(kNoDigitYet);
    hundredsNum_->setPosition(tensPos_);
    hundredsNum_->setVisible(false);
    addChild(hundredsNum_);
}

void GameClock::setOnWarning(std::function<void()> handler)
{
    onWarning_ = std::move(handler);
}

void GameClock::setOnTimeUp(std::function<void()> handler)
{
    onTimeUp_ = std::move(handler);
}

// Adds to the time left, and a negative number takes away. Reaching zero here doesn't end the
// clock; the next tick does.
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
    // An ended clock must stay stopped, or its count would go on falling below zero.
    if (!ended_) {
        start();
    }
}

void GameClock::tick(float)
{
    // Each call counts as one tenth, whatever time has really passed.
    --tenths_;
    showTime();
    if (tenths_ <= 0 && !ended_) {
        // Set before end, so a resume from the time-up handler does nothing.
        ended_ = true;
        end();
    }
    if (onWarning_ && isWarningTenths(tenths_)) {
        onWarning_();
    }
}

void GameClock::showTime()
{
    // A negative time shows 00.0.
    const int shown = std::clamp(tenths_, 0, kLargestShownTenths);
    // For 287 tenths the whole part is 28 and the last digit 7.
    GameNum::showInTwoPlaces(shown / 10, 't', *hundredsNum_, *tensNum_, *onesNum_, tensPos_, onesPos_);
    showDigit(*tenthsNum_, shown % 10);
    // Uses the unclamped count, so it can be negative while the digits show 00.0.
    seconds_ = static_cast<float>(tenths_ * 0.1);
}

void GameClock::end()
{
    unscheduleAllCallbacks();
    // Without a handler the clock ends silently: no end sound, and the music plays on.
    if (!onTimeUp_) {
        return;
    }
    onTimeUp_();
    game_.sounds().playEffect(kEndSound);
    game_.sounds().pauseBackgroundMusic();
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
