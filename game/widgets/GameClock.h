#pragma once

#include <functional>
#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"
#include "game/context/GameContext.h"

class GameNum;

// The one-player clock: counts down in tenths, shows "SS.t" from digit pictures, warns its owner
// over the last five seconds and, when time is up, ends the game: it tells its owner (who stores
// the result), plays the end sound and pauses the music. It never touches its parent; the owner
// reacts.
class GameClock : public engine::Sprite {
public:
    // Stopped at 0.0, digits empty until the first setTime.
    static engine::RefPtr<GameClock> create(GameContext& game);

    // Each tick that lands on a whole second from 5 down to 1.
    void setOnWarning(std::function<void()> handler);
    // Once, when time runs out; without a handler, time running out only stops the clock.
    void setOnTimeUp(std::function<void()> handler);

    // Adds (or with a negative value takes off) whole seconds and redraws at once.
    void setTime(int seconds);
    float getTime() const { return seconds_; }
    int getTenths() const { return tenths_; }
    bool isEnded() const { return ended_; }
    // Ticks every 0.1 s from now on.
    void start();

    // Only the ticking stops and restarts: the clock's own actions are left alone.
    void pause() override;
    void resume() override;

    // One tenth of a second, however late the engine calls it.
    void tick(float elapsed);
    void showTime();
    // The game-over sequence; runs once.
    void end();

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    explicit GameClock(GameContext& game);
    void initData();

    GameContext& game_;
    // Shown only from 100.0 s on, when three smaller digits share the room of two.
    engine::RefPtr<GameNum> hundredsNum_;
    engine::RefPtr<GameNum> tensNum_;
    engine::RefPtr<GameNum> onesNum_;
    engine::RefPtr<GameNum> tenthsNum_;
    engine::Vec2 tensPos_;
    engine::Vec2 onesPos_;
    engine::Vec2 clockPos_;
    engine::Vec2 tenthsPos_;
    std::function<void()> onWarning_;
    std::function<void()> onTimeUp_;
    int tenths_ = 0;
    float seconds_ = 0.0f;
    bool ended_ = false;
};
