#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Sprite.h"

class GameNum;
class ScoreLabel;

// The one-player clock: counts down in tenths, shows "SS.t" from digit pictures, asks its owner for
// a red flash over the last five seconds and, when time is up, ends the game: it locks the board,
// dims it, stores the result and drops the result pad into view. Its parent is the owner.
class GameClock : public engine::Sprite {
public:
    // What the clock needs from the layer it lives in.
    class Owner {
    public:
        virtual void tick5() = 0;
        virtual void setTouchEnable(bool enable) = 0;
        virtual int getStage() const = 0;

    protected:
        ~Owner() = default;
    };

    // Stopped at 0.0, digits empty until the first setTime.
    static engine::RefPtr<GameClock> create();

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
    GameClock() = default;
    void initData();
    Owner* owner() const;
    // Writes the stored progress and returns the best to show.
    int storeResult(int score, ScoreLabel* pad) const;
    static void dropResultPad(ScoreLabel& pad, int score, int best);

    // Shown only from 100.0 s on, when three smaller digits share the room of two.
    engine::RefPtr<GameNum> hundredsNum_;
    engine::RefPtr<GameNum> tensNum_;
    engine::RefPtr<GameNum> onesNum_;
    engine::RefPtr<GameNum> tenthsNum_;
    engine::Vec2 tensPos_;
    engine::Vec2 onesPos_;
    engine::Vec2 clockPos_;
    engine::Vec2 tenthsPos_;
    int tenths_ = 0;
    float seconds_ = 0.0f;
    bool ended_ = false;
};
