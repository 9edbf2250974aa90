#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/board/BoardPhase.h"
#include "game/board/SeaSprite.h"
#include "game/content/DataModel.h"
#include "game/context/GameContext.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/StartNum.h"

namespace engine {
class Sprite;
}  // namespace engine

class PausePad;

// The board cycle every mode shares. Each player has a seat: a region of the screen with its
// countdown, its names and points still to place, and where its won twins fly. Every board has one
// twin number; a touch is judged against every creature under it; a won board sends the twins to
// the winner's seat and the next board follows; the pause button shows the pause pad over a dimmer
// and its go button resumes, once per pause. Where the cycle stands is one phase (BoardPhase). The
// modes say how they deal a board, what a touch and a win do, what holds while the game is paused,
// and, as data, in which phases the board refuses touches or may be paused.
class BoardLayer : public engine::Layer {
public:
    // How a creature takes its picture and one point of its seat's region.
    using Placement = void (SeaSprite::*)(const SeaSpriteList&, PointSet&, const std::string&);

    // Where one player's furniture stands and what their win looks and sounds like.
    // Fields a mode leaves out stay empty: no furniture there, a silent win.
    struct SeatLayout {
        engine::Vec2 countdownSpot{};
        float countdownTurn = 0.0f;
        engine::Vec2 counterSpot{};
        float counterTurn = 0.0f;
        // Where the won twins fly and the celebration plays.
        engine::Vec2 centre{};
        // The +1 / -1 text drifts this far twice, towards the middle as the player sees it.
        engine::Vec2 textDrift{};
        float textTurn = 0.0f;
        engine::Vec2 padStart{};
        float padTurn = 0.0f;
        engine::Vec2 padMove{};
        bool winStopsMusic = false;
        bool winPausesMusic = false;
        int winSounds = 0;
        Placement ownPlacement = nullptr;
        Placement twinPlacement = nullptr;
    };

    // One player: their region's furniture and the board's names and points still to place there.
    struct Seat {
        SeatLayout layout;
        engine::RefPtr<MultiScoreLabel> score;
        engine::RefPtr<StartNum> startNum;
        NameList names;
        PointSet points;
    };

    // Draws the next board's twin number, names and points.
    virtual void initSprites() = 0;
    // Builds the board from the names and points; the argument is the timer's and is ignored.
    virtual void createSprite(float elapsed) = 0;
    // The next board; it is in play unless the game is paused or over.
    void setupSprites();
    // Takes every creature of the board off the layer.
    void clearSprites();
    // The board was won by `player` (numbered from 1); nothing happens while a board change is pending.
    void nextStage(int player);
    // The celebration in the player's region.
    void particle(int player);

    void pauseCallback();
    // The pause pad's go button: a pulse, then the mode's way back to play. One go counts per
    // pause; modes whose rules say so refuse it until the pad has grown.
    void resumeOnClick();
    // The game runs again in the phase the pause held it in.
    void resumeCallback();

    // Judges the first touch of the event against every creature of the board under it.
    void onTouchesEnded(const std::vector<engine::Touch>& touches) override;

    int getStage() const { return stage_; }
    int getTargetId() const { return targetId_; }
    BoardPhase getPhase() const { return phase_; }
    // Whether a won board's change is pending, paused or not.
    bool isAdvancing() const { return heldPhase() == BoardPhase::Advancing; }
    // Whether the board refuses touches in this phase.
    bool isTouchLocked() const { return rules_.lockedIn.contains(phase_); }
    const SeaSpriteList& getBoard() const { return board_; }

    void describeProps(engine::NodeProps& props) const override;

protected:
    struct Rules {
        // Twin numbers are drawn from 1 to this.
        std::uint32_t targetIds;
        // From the 22nd board on, fewer than this many creatures turn for ever.
        std::uint32_t spinnerLimit;
        // The won twins' scale when they reach the winner's seat.
        float twinWonScale;
        // The phases in which the board refuses touches.
        BoardPhases lockedIn;
        // The phases in which the pause button pauses.
        BoardPhases pausableIn;
        // Whether the layer takes touches only while a board is in play, or all the time (and
        // judges them by phase).
        bool touchesOnlyInPlay;
        // Whether go waits until the pause pad has grown.
        bool goWaitsForThePad;
    };
    using Steps = std::vector<engine::RefPtr<engine::FiniteTimeAction>>;
    // How long the pause pad takes to shrink away.
    static constexpr float kPadLeaveSeconds = 0.5f;

    BoardLayer(const Rules& rules, GameContext& game);
    bool init() override;

    GameContext& game() const { return game_; }

    // Takes the window size and starts a game at board 0 with the mode's seats.
    virtual void initData();
    virtual void setupBg() = 0;
    virtual std::vector<SeatLayout> seatLayouts() const = 0;

    // What a judged touch does: on a copy of the twin, on any other creature (which has flashed).
    virtual void judgeTouch(SeaSprite& creature, const engine::Vec2& p);
    virtual void twinTouched(const engine::Vec2& p) = 0;
    virtual void wrongTouched(const engine::Vec2& p) = 0;
    // Whether this event's touches are judged at all.
    virtual bool takesTouches() const;

    // What a won board does before and after the stage counts.
    virtual void celebrate(int player) = 0;
    virtual void followWithNextBoard() = 0;

    // The pause: whether it may come now (in a pausable phase, with the pad gone), what stops with
    // it and starts again after it, and what the go button's pulse is followed by.
    virtual bool canPause() const;
    virtual void holdPlay() = 0;
    virtual void releasePlay() = 0;
    virtual Steps afterGoPulse(PausePad& pad) = 0;

    const engine::Size& winSize() const { return winSize_; }
    Seat* seat(int player);
    const Seat* seat(int player) const;
    int playerCount() const { return static_cast<int>(seats_.size()); }
    std::vector<Seat>& seats() { return seats_; }
    PausePad* pausePad() const;
    engine::Sprite& plusText() const { return *plusSprite_; }
    engine::Sprite& minusText() const { return *minusSprite_; }

    // Pieces of setupBg.
    void addPauseButton(const std::string& picture, const engine::Vec2& spot, int z);
    // Draws the first board and builds it 0.1 s after the 2.6 s countdown.
    void armFirstBoard();
    // The hidden pause pad and dimmer, then the hidden +n and -1 texts.
    void addPauseFurniture(const char* plusPicture);

    // A fresh twin number for the next board.
    void drawTargetId();
    void setTargetId(int id) { targetId_ = id; }
    // Creatures in the player's region, placed by the seat's rules; the board keeps them.
    void addTwinCopy(int player, const std::string& name);
    void addOwnCreature(int player, const std::string& name);
    // From the 22nd board on, a few creatures turn for ever.
    void spinSomeCreatures();
    // The won twins stop, come to the top and fly to the spot, then `arrived` runs if given.
    void sendTwinsTo(const engine::Vec2& spot, const std::function<void()>& arrived);
    // Time ran out, or a player won: the phase stays over.
    void endGame();

private:
    void addCreature(int player, const std::string& name, Placement placement, int id);
    void showFirstBoard(float elapsed);
    // The board just built is in play, or will be once the pause ends.
    void boardShown();
    // The game's own phase moves on; while a pause holds the game the move waits for its end.
    void moveTo(BoardPhase next);
    // The phase the game is in, or is held in by a pause.
    BoardPhase heldPhase() const;
    void followTouchSwitch();

    Rules rules_;
    GameContext& game_;
    std::vector<Seat> seats_;
    SeaSpriteList board_;
    engine::RefPtr<engine::Sprite> plusSprite_;
    engine::RefPtr<engine::Sprite> minusSprite_;
    engine::Size winSize_;
    int targetId_ = 0;
    int stage_ = 0;
    BoardPhase phase_ = BoardPhase::Countdown;
    // The phase a pause interrupted, and to which its end returns.
    BoardPhase resumeTo_ = BoardPhase::Countdown;
};
