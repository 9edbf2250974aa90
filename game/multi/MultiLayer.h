#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/core/Vec2.h"
#include "engine/scene/Layer.h"
#include "game/board/BoardLayer.h"
#include "game/widgets/MultiScoreLabel.h"

namespace engine {
class Sprite;
}  // namespace engine

// What every multi-player game adds to the board cycle: each player owns a region of the screen
// with a countdown and a score counter turned towards them; every board shows the twin once per
// region; a touch on the twin scores for the region the touch lies in, a touch on anything else
// costs that region a point, and the first to 10 wins. The duel and the corner games differ in
// their regions, how they deal names and points, and a few rules, which they give here.
class MultiLayer : public BoardLayer {
public:
    // What the winner pad's button asks for once this layer has gone: a fresh game on the scene.
    using NewGame = std::function<void()>;

    // The flying +1 at p.
    void add(const engine::Vec2& p);
    // Takes a point off p's player, then the flying -1 at p.
    void sub(const engine::Vec2& p);
    // End-of-board check for one player: clears the board and, at 10 points, ends the game.
    void checkWin(int player);

    // The winner pad's button: this layer goes and its owner starts a fresh game.
    void resetCallback();

    // The player's counter; null when the player has no seat.
    MultiScoreLabel* getScoreLabel(int player) const;

protected:
    struct Rules {
        // The won twins' scale when they reach the winner's region.
        float twinWonScale;
        bool pauseStopsEffects;
        // The most creatures one region shows.
        int maxPerRegion;
    };

    MultiLayer(const Rules& rules, GameContext& game, NewGame newGame);

    // The player whose region holds p, or 0 when none does.
    virtual int playerAt(const engine::Vec2& p) const = 0;

    // Creatures on the next board: the same number in every region.
    int boardSize() const;

    // Pieces of setupBg, in the order the games add them.
    void addHorizontalLine();
    void addVerticalLine();
    void addPauseButton();
    void addStartNum(int player);
    void beginStartNum(int player);
    void addScore(int player);
    void addPauseFurniture();

    // Deals the first n - 1 names: the k-th (from 1) goes to dealOrder[k % dealOrder.size()].
    void dealNames(const NameList& names, int n, const std::vector<int>& dealOrder);

    void twinTouched(const engine::Vec2& p) override;
    void wrongTouched(const engine::Vec2& p) override;
    void celebrate(int player) override;
    void followWithNextBoard() override;
    void holdPlay() override;
    void releasePlay() override;
    Steps afterGoPulse(PausePad& pad) override;

private:
    void flyText(engine::Sprite& text, const engine::Vec2& p);
    void showWinnerPad(const SeatLayout& layout);
    void throwConfetti(const engine::Vec2& spot, float turn);

    Rules rules_;
    NewGame newGame_;
};
