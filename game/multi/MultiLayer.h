#pragma once

#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Size.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/board/SeaSprite.h"
#include "game/content/DataModel.h"
#include "game/common/LayerTags.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/StartNum.h"

namespace engine {
class Sprite;
}  // namespace engine

class GameScene;

// The board cycle every multi-player game shares: each player owns a region of the screen with a
// countdown and a score counter turned towards them; every board shows the twin once per region; a
// touch on the twin scores for the region the touch lies in, a touch on anything else costs that
// region a point, and the first to 10 wins. The duel and the corner games differ in their regions,
// how they deal names and points, and a few rules, which they give here.
class MultiLayer : public engine::Layer {
public:
    // How a creature takes its picture and one point of its region.
    using Placement = void (SeaSprite::*)(const SeaSpriteList&, PointSet&, const std::string&);

    // Where one player's furniture stands and what their win looks and sounds like.
    struct SeatLayout {
        engine::Vec2 countdownSpot;
        float countdownTurn;
        engine::Vec2 counterSpot;
        float counterTurn;
        // Where the won twins fly and the celebration plays.
        engine::Vec2 centre;
        // The +1 / -1 text drifts this far twice, towards the middle as the player sees it.
        engine::Vec2 textDrift;
        float textTurn;
        engine::Vec2 padStart;
        float padTurn;
        engine::Vec2 padMove;
        bool winStopsMusic;
        bool winPausesMusic;
        int winSounds;
        Placement ownPlacement;
        Placement twinPlacement;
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
    void setupSprites();
    // Takes every creature of the board off the layer.
    void clearSprites();
    // The board was won by `player` (numbered from 1); nothing happens while a board change is pending.
    void nextStage(int player);
    // The flying +1 at p.
    void add(const engine::Vec2& p);
    // Takes a point off p's player, then the flying -1 at p.
    void sub(const engine::Vec2& p);
    // The celebration in the player's region.
    void particle(int player);
    // End-of-board check for one player: clears the board and, at 10 points, ends the game.
    void checkWin(int player);

    // The winner pad's button: this layer goes and a fresh game starts on the same scene.
    void resetCallback();
    void pauseCallback();
    // The pause pad's go button: a pulse, then resumeCallback.
    void resumeOnClick();
    void resumeCallback();

    // Judges the first touch of the event against every creature of the board under it.
    void onTouchesEnded(const std::vector<engine::Touch>& touches) override;

    int getStage() const { return stage_; }
    int getTargetId() const { return targetId_; }
    bool isAdvancing() const { return advancing_; }
    bool isTouchLocked() const { return touchLocked_; }
    const SeaSpriteList& getBoard() const { return board_; }
    // The player's counter; null when the player has no seat.
    MultiScoreLabel* getScoreLabel(int player) const;

    void describeProps(engine::NodeProps& props) const override;

    // Children found again by tag, and the action that builds the next board.
    static constexpr int kPausePadTag = LayerTags::kPausePad;
    static constexpr int kDimmerTag = LayerTags::kDimmer;
    static constexpr int kNextBoardActionTag = 10;

protected:
    struct Rules {
        // The won twins' scale when they reach the winner's region.
        float twinWonScale;
        bool pauseStopsEffects;
        // The most creatures one region shows.
        int maxPerRegion;
    };

    explicit MultiLayer(const Rules& rules);
    bool init() override;

    // Takes the window size and starts a game at board 0 with the given seats.
    virtual void initData();
    virtual void setupBg() = 0;
    // The player whose region holds p, or 0 when none does.
    virtual int playerAt(const engine::Vec2& p) const = 0;
    // Sets up this layer's game again on the scene it was removed from.
    virtual void restartOn(GameScene& scene) = 0;
    virtual std::vector<SeatLayout> seatLayouts() const = 0;

    const engine::Size& winSize() const { return winSize_; }
    Seat* seat(int player);
    int playerCount() const { return static_cast<int>(seats_.size()); }
    // Creatures on the next board: the same number in every region.
    int boardSize() const;

    // Pieces of setupBg, in the order the games add them.
    void addHorizontalLine();
    void addVerticalLine();
    void addPauseButton();
    void addStartNum(int player);
    void beginStartNum(int player);
    void addScore(int player);
    // Prepares the first board and builds it 0.1 s after the countdowns end.
    void armFirstBoard();
    void addPauseFurniture();

    // A fresh twin number for the next board.
    void drawTargetId();
    // Deals the first n - 1 names: the k-th (from 1) goes to dealOrder[k % dealOrder.size()].
    void dealNames(const NameList& names, int n, const std::vector<int>& dealOrder);
    // Creatures in the player's region, placed by the seat's rules; the board keeps them.
    void addTwinCopy(int player, const std::string& name);
    void addOwnCreature(int player, const std::string& name);
    // From the 22nd board on, a few creatures turn for ever.
    void spinSomeCreatures();

private:
    void flyText(engine::Sprite& text, const engine::Vec2& p);
    void addCreature(int player, const std::string& name, Placement placement, int id);
    void showWinnerPad(const SeatLayout& layout);

    Rules rules_;
    std::vector<Seat> seats_;
    SeaSpriteList board_;
    engine::RefPtr<engine::Sprite> plusSprite_;
    engine::RefPtr<engine::Sprite> minusSprite_;
    int targetId_ = 0;
    int stage_ = 0;
    bool advancing_ = false;
    bool touchLocked_ = false;
    // From a pause until its pad has shrunk away: a pause meanwhile would be hidden by that leave.
    bool pauseShown_ = false;
    // From a press of go until the game runs again.
    bool resuming_ = false;
    engine::Size winSize_;
};
