#pragma once

// The game as the benchmarks play it: every mode from the home menu, twins tapped through the
// touch dispatcher, the result pad's NEXT and the pause pad's home button pressed, frame by frame.
// Each benchmark decides what a frame is (step, draw, record) by overriding frame().
//
// A multi-player game can be held off its win for a number of boards, as players who keep
// finding twins in turn and touching wrong creatures do: each board goes to the player with the
// fewest points, and a player one point from the win first touches a wrong creature in their own
// part (a point off). After those boards the leader finds every twin until the win.
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/platform/EngineContext.h"
#include "engine/runtime/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "engine/scene/TouchDispatcher.h"
#include "game/board/SeaSprite.h"
#include "game/frontend/BallBtn.h"
#include "game/frontend/HomeScene.h"
#include "game/multi/MultiLayer.h"
#include "game/play/SingleLayer.h"
#include "game/shell/AppShell.h"
#include "game/widgets/MultiScoreLabel.h"
#include "game/widgets/PausePad.h"
#include "game/widgets/ScoreLabel.h"
#include "game/widgets/WinnerPad.h"

namespace bench {

template <typename T>
T* findNode(engine::Node* root)
{
    if (!root) {
        return nullptr;
    }
    if (auto* match = dynamic_cast<T*>(root)) {
        return match;
    }
    for (const auto& child : root->getChildren()) {
        if (T* match = findNode<T>(child.get())) {
            return match;
        }
    }
    return nullptr;
}

class GamePlayer {
public:
    explicit GamePlayer(int onePlayerBoards, int multiBoardsBeforeAWin = 0)
        : onePlayerBoards_(onePlayerBoards), multiBoardsBeforeAWin_(multiBoardsBeforeAWin)
    {
    }
    virtual ~GamePlayer() = default;
    GamePlayer(const GamePlayer&) = delete;
    GamePlayer& operator=(const GamePlayer&) = delete;

protected:
    virtual void frame() = 0;
    // Called for every twin tapped.
    virtual void twinTapped() {}
    // Called as the player starts a screen change: "game start" (a mode's first), "re-entry" (a
    // mode played before), "next board", "pause", "home return" (the pause pad's home button),
    // "result pad NEXT".
    virtual void moment(const char* /*name*/) {}

    static engine::Director* director() { return (&bench::benchEngine().director()); }

    void launch() { app_.applicationDidFinishLaunching(); }

    void stepSeconds(double seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            frame();
        }
    }

    void tap(const engine::Vec2& spot)
    {
        director()->getTouchDispatcher()->queueTouchBegan(0, spot);
        frame();
        director()->getTouchDispatcher()->queueTouchEnded(0, spot);
        frame();
    }

    // From the home menu: starts a mode, plays it (the one-player game to its result pad, the
    // others to a winner) and goes back home; false when the mode's bubble is not there.
    bool playMode(int players)
    {
        if (!startMode(players)) {
            return false;
        }
        stepSeconds(4.0);
        if (players == 1) {
            playOnePlayer();
        } else {
            playUntilAWin();
            leaveThroughPause();
        }
        return true;
    }

private:
    static constexpr int kMostMultiBoards = 60;

    bool startMode(int players)
    {
        auto* home = findNode<HomeScene>(director()->getRunningScene());
        auto* bubble = home ? dynamic_cast<BallBtn*>(home->getChildByTag(players - 1)) : nullptr;
        if (!bubble) {
            return false;
        }
        const bool again = (played_ & (1u << players)) != 0;
        played_ |= 1u << players;
        moment(again ? "re-entry" : "game start");
        tap(worldCentre(*bubble->getItem()));
        return true;
    }

    void playOnePlayer()
    {
        for (int board = 0; board < onePlayerBoards_; ++board) {
            tapTwin<SingleLayer>();
            stepSeconds(0.6);
        }
        // Untouched, the clock runs out (the red flash first) and the result pad drops in.
        stepSeconds(60.0);
        if (auto* pad = findNode<ScoreLabel>(director()->getRunningScene())) {
            moment("result pad NEXT");
            pad->resetCallback(pad);
        }
        stepSeconds(0.5);
    }

    void playUntilAWin()
    {
        for (int board = 0; board < kMostMultiBoards && !findNode<WinnerPad>(director()->getRunningScene()); ++board) {
            if (auto* multi = findNode<MultiLayer>(director()->getRunningScene())) {
                tapTwinOf(*multi, board < multiBoardsBeforeAWin_ ? Finder::fewestPoints : Finder::mostPoints);
            }
            stepSeconds(0.8);
        }
        stepSeconds(2.0);
    }

    enum class Finder { fewestPoints, mostPoints };

    // The player whose part holds the spot: the one whose counter is nearest (each counter sits in
    // its own player's part, the parts split the screen evenly about its middle).
    static int playerNearest(const MultiLayer& multi, const engine::Vec2& spot)
    {
        int nearest = 0;
        float best = 0.0f;
        for (int player = 1; MultiScoreLabel* counter = multi.getScoreLabel(player); ++player) {
            const float distance = counter->convertToWorldSpace({0.0f, 0.0f}).distance(spot);
            if (nearest == 0 || distance < best) {
                nearest = player;
                best = distance;
            }
        }
        return nearest;
    }

    static int pointsOf(const MultiLayer& multi, int player)
    {
        const MultiScoreLabel* counter = multi.getScoreLabel(player);
        return counter ? counter->getScore() : 0;
    }

    // Taps the twin in the part of the player with the fewest (or most) points; one point from the
    // win while held off, that player first touches a wrong creature of their own part.
    void tapTwinOf(const MultiLayer& multi, Finder finder)
    {
        const SeaSprite* chosen = nullptr;
        int chosenPlayer = 0;
        for (const auto& creature : multi.getBoard()) {
            if (creature->getID() == 0 || creature->getID() != multi.getTargetId()) {
                continue;
            }
            const int player = playerNearest(multi, worldCentre(*creature));
            const int points = pointsOf(multi, player);
            const bool better = finder == Finder::fewestPoints ? points < pointsOf(multi, chosenPlayer)
                                                               : points > pointsOf(multi, chosenPlayer);
            if (!chosen || better) {
                chosen = creature.get();
                chosenPlayer = player;
            }
        }
        if (!chosen) {
            return;
        }
        const engine::Vec2 twin = worldCentre(*chosen);
        if (finder == Finder::fewestPoints && pointsOf(multi, chosenPlayer) >= MultiScoreLabel::kWinningScore - 1) {
            touchAWrongCreature(multi, chosenPlayer);
        }
        moment("next board");
        tap(twin);
        twinTapped();
    }

    void touchAWrongCreature(const MultiLayer& multi, int player)
    {
        for (const auto& creature : multi.getBoard()) {
            const engine::Vec2 spot = worldCentre(*creature);
            if (creature->getID() != multi.getTargetId() && playerNearest(multi, spot) == player) {
                tap(spot);
                stepSeconds(0.2);
                return;
            }
        }
    }

    void leaveThroughPause()
    {
        if (auto* multi = findNode<MultiLayer>(director()->getRunningScene())) {
            moment("pause");
            multi->pauseCallback();
        }
        stepSeconds(1.0);
        if (auto* pad = findNode<PausePad>(director()->getRunningScene())) {
            moment("home return");
            pad->homeOnClick();
        }
        stepSeconds(1.0);
    }

    static engine::Vec2 worldCentre(const engine::Node& node)
    {
        const engine::Rect box = node.getParent()->getNodeToWorldTransform().apply(node.getBoundingBox());
        return {box.origin.x + box.size.width / 2.0f, box.origin.y + box.size.height / 2.0f};
    }

    template <typename Layer>
    void tapTwin()
    {
        Layer* layer = findNode<Layer>(director()->getRunningScene());
        if (!layer) {
            return;
        }
        for (const auto& creature : layer->getBoard()) {
            if (creature->getID() != 0 &&
                (creature->getID() == layer->getTargetId() || creature->getID() == SingleLayer::kBonusId)) {
                moment("next board");
                tap(worldCentre(*creature));
                twinTapped();
                return;
            }
        }
    }

    AppShell app_{benchEngine()};
    int onePlayerBoards_;
    int multiBoardsBeforeAWin_;
    // The modes started so far, one bit per number of players.
    unsigned played_ = 0;
};

}  // namespace bench
