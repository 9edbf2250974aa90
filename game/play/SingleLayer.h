#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "game/board/BoardLayer.h"
#include "game/board/SeaSprite.h"
#include "game/widgets/GameClock.h"

// The one-player game: one seat on the board cycle, against a 30-second clock. Boards of 3 to 9
// creatures; touching a twin clears the board and builds the next one 0.4 s later; touching
// anything else costs a second; every fifth board's twins are clock items worth five seconds. It
// also owns the clock's furniture: the flying +5 and -1 texts, the red warning flash and the result
// pad.
class SingleLayer : public BoardLayer {
public:
    // The identity number of the bonus pair.
    static constexpr int kBonusId = 124;

    // Starts the countdown; the first board follows 2.7 s after the layer enters the scene.
    static engine::RefPtr<SingleLayer> create(GameContext& game);

    // The number of pictures on a board after `stage` boards were cleared.
    static int pictureCountForStage(int stage);

    void initSprites() override;
    void createSprite(float elapsed) override;
    void startTick();

    // The clock's warning: one red flash.
    void tick5();
    // The clock ran out: the result is stored, the board locks and dims, and the result pad drops
    // in with it.
    void timeUp();

    // The flying +5 and -1 at a touch point, and the time they add or take.
    void addTime(float x, float y);
    void subTime(float x, float y);

    bool isBonusTaken() const { return bonusTaken_; }

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

private:
    explicit SingleLayer(GameContext& game);
    void setupBg() override;
    std::vector<SeatLayout> seatLayouts() const override;
    void addStartNum();
    void addWarningFlash();

    bool isBonusBoard() const;
    void addTwins();
    void addOthers();
    void flyIntoClock(engine::Sprite& text, float x, float y);
    GameClock* clock() const;
    bool isTimeUp() const;

    void judgeTouch(SeaSprite& creature, const engine::Vec2& p) override;
    void twinTouched(const engine::Vec2& p) override;
    void wrongTouched(const engine::Vec2& p) override;
    // Touches count only once the clock runs, and never after its time is up.
    bool takesTouches() const override;
    void celebrate(int player) override;
    void followWithNextBoard() override;
    bool canPause() const override;
    void holdPlay() override;
    void releasePlay() override;
    Steps afterGoPulse(PausePad& pad) override;

    bool bonusTaken_ = false;
};
