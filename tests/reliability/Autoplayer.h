#pragma once

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Vec2.h"

class AppShell;
class SeaSprite;

namespace engine {
class Director;
class Node;
class Layer;
class TouchDispatcher;
}  // namespace engine

// A seeded player for the whole game, in process: it reads the node tree the way a person reads the
// screen and acts only through the engine's TouchDispatcher and the app's lifecycle hooks. It picks
// a mode bubble on the home menu and plays the game out with right and wrong touches, touches on
// the dividing lines and on overlapping creatures, several fingers at once, drags and cancels,
// pauses and resumes at any moment, trips to the background, and leaves through the result pad,
// the winner pad's restart or the pause pad's home button.
class Autoplayer {
public:
    // How one game went.
    struct Game {
        int players = 0;
        // The clock ran out, or a player reached 10.
        bool ended = false;
        // The pause pad's home button left it before its end.
        bool left = false;
        double seconds = 0.0;
        int touches = 0;
        // The node tree and the heap (less the cached pictures' pixels) when the game's first board
        // took touches.
        int nodesAtFirstBoard = 0;
        std::size_t bytesAtFirstBoard = 0;
        std::size_t searchPaths = 0;
    };

    Autoplayer(AppShell& app, std::uint64_t seed);

    // Waits for the home menu (the splash first, at launch).
    bool reachHome();
    // One game of `players` (1 to 4): from the home menu, or straight on after a winner pad restart
    // (then `players` must be restartedPlayers()). Nothing when the game never started or did not end within its time bound.
    std::optional<Game> play(int players);
    // Starts `players` from the home menu (by the bubble's press call-back when its picture is
    // missing and there is nothing to touch) and plays for `seconds`; false when no game began.
    bool tryMode(int players, double seconds);
    // The mode a winner pad restart left running (the next game must be of it), else 0.
    int restartedPlayers() const { return restartedPlayers_; }
    // What went wrong when play() gave nothing.
    const std::string& failure() const { return failure_; }

    // Virtual time a game may take before it counts as never ending.
    static constexpr double kLongestGameSeconds = 900.0;

    // Bytes the heap holds now (the sanitizer's allocator when it runs).
    static std::size_t heapBytes();
    // Pixel bytes the texture cache holds.
    std::size_t texturePixelBytes() const;
    // Nodes in the running scene, transitions included.
    int nodeCount() const;

private:
    engine::Director* director() const;
    engine::TouchDispatcher* touches() const;
    float screenHeight() const;
    enum class Exit { Running, Ended, Left };

    // --- time and touches ---------------------------------------------------------------------
    void frames(int count);
    void tap(const engine::Vec2& point);
    void fingers(const std::vector<engine::Vec2>& points);
    void drag(const engine::Vec2& from, const engine::Vec2& to);
    void cancelledTouch(const engine::Vec2& point);
    void tapNode(const engine::Node& node);
    void visitBackground();

    // --- reading the screen -------------------------------------------------------------------
    engine::Layer* gameLayer() const;
    bool atHome() const;
    bool boardReady() const;
    std::vector<SeaSprite*> board() const;
    std::vector<SeaSprite*> creaturesWithId(bool twins) const;
    int targetId() const;
    bool gameOver() const;
    engine::Node* pausePad() const;
    engine::Node* pauseButton() const;

    // --- one turn of play ---------------------------------------------------------------------
    Exit takeTurn();
    void touchTwin();
    void touchOther();
    void touchOverlap();
    void touchLine();
    void touchWithSeveralFingers();
    void touchAnywhere();
    bool pauseAndMaybeLeave(int leaveOneIn);
    Exit finishGame();
    bool startFromHome(int players);
    bool waitForFirstBoard();
    bool waitFor(bool (Autoplayer::*condition)() const, double seconds);
    bool layerRunning() const;
    bool homeShown() const;
    std::string describeGame() const;

    int regionOf(const engine::Vec2& p) const;
    engine::Vec2 randomPoint();
    engine::Vec2 spotOn(const SeaSprite& creature);
    int chance(int outOf) { return static_cast<int>(random_() % static_cast<std::uint32_t>(outOf)); }

    AppShell& app_;
    std::mt19937 random_;
    std::string failure_;
    int restartedPlayers_ = 0;
    int playing_ = 0;
    // The player who finds most twins this game.
    int favourite_ = 1;
    std::int64_t framesStepped_ = 0;
    int touches_ = 0;
};
