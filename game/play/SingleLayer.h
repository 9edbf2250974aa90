#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/scene/Layer.h"
#include "game/board/SeaSprite.h"
#include "game/content/DataModel.h"
#include "game/content/MyPoint.h"
#include "game/common/LayerTags.h"
#include "game/widgets/GameClock.h"

class PausePad;
class StartNum;

// The one-player game: boards of 3 to 9 creatures against a 30-second clock. Touching a twin clears
// the board and builds the next one 0.4 s later; touching anything else costs a second; every fifth
// board's twins are clock items worth five seconds. It also owns the screen furniture: countdown,
// pause button and pad, dimmer, the flying +5 and -1 texts, the red warning flash and the result pad.
class SingleLayer : public engine::Layer {
public:
    // Children found by tag.
    static constexpr int kClockTag = LayerTags::kClock;
    static constexpr int kWarningFlashTag = LayerTags::kWarningFlash;
    static constexpr int kPausePadTag = LayerTags::kPausePad;
    static constexpr int kResultPadTag = LayerTags::kResultPad;
    static constexpr int kDimmerTag = LayerTags::kDimmer;
    // The identity number of the bonus pair.
    static constexpr int kBonusId = 124;

    // Starts the countdown; the first board follows 2.7 s after the layer enters the scene.
    static engine::RefPtr<SingleLayer> create();

    // The number of pictures on a board after `stage` boards were cleared.
    static int pictureCountForStage(int stage);

    // The board cycle.
    void initSprites();
    void createSprite(float elapsed);
    void startTick();
    void setupSprites();
    void clearSprites();
    void nextStage();
    void particleCenter();

    int getStage() const { return stage_; }
    void setTouchEnable(bool enable);
    // The clock's warning: one red flash.
    void tick5();
    // The clock ran out: the board locks and dims, and the result pad drops in with the result.
    void timeUp(const GameClock::Result& result);

    // The flying +5 and -1 at a touch point, and the time they add or take.
    void addTime(float x, float y);
    void subTime(float x, float y);

    void pauseCallback();
    void resumeOnClick();
    void resumeCallback();

    void onTouchesEnded(const std::vector<engine::Touch>& touches) override;

    const SeaSpriteList& getBoard() const { return board_; }
    int getTargetId() const { return targetId_; }
    bool isTouchLocked() const { return touchLocked_; }
    bool isAdvancing() const { return advancing_; }
    bool isBonusTaken() const { return bonusTaken_; }

    std::string getTypeName() const override;
    void describeProps(engine::NodeProps& props) const override;

protected:
    bool init() override;

private:
    SingleLayer() = default;
    void initData();
    void setupBg();
    void addPauseButton();
    void addPausePad();
    engine::RefPtr<engine::Sprite> addFlyingText(const char* picture);
    void addWarningFlash();

    bool isBonusBoard() const;
    void addTwins();
    void addOthers();
    void addCreature(const std::string& name, int id);
    void spinSomeCreatures();
    void flyToCentre(SeaSprite& twin);
    void judgeTouch(SeaSprite& sprite, const engine::Vec2& point);
    void flyIntoClock(engine::Sprite& text, float x, float y);
    // Board touches count again unless the game is paused or its time is up.
    void unlockBoard();
    GameClock* clock() const;
    bool isTimeUp() const;

    NameList names_;
    SeaSpriteList board_;
    PointSet points_;
    engine::RefPtr<engine::Sprite> plusSprite_;
    engine::RefPtr<engine::Sprite> minusSprite_;
    engine::RefPtr<StartNum> startNum_;
    bool bonusTaken_ = false;
    bool advancing_ = false;
    bool touchLocked_ = true;
    bool paused_ = false;
    engine::Size winSize_;
    int targetId_ = 0;
    int stage_ = 0;
};
