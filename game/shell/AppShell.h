#pragma once

#include "engine/core/Color.h"
#include "engine/runtime/Application.h"
#include "game/context/GameContext.h"

namespace engine {
class EngineContext;
}  // namespace engine

// The game's application object: the engine calls it at launch and when the game goes to the
// background and comes back. It owns the game context every scene is handed; the engine context
// it is made for must outlive it.
class AppShell : public engine::Application {
public:
    explicit AppShell(engine::EngineContext& engine);
    // The scenes it made go first: they hold the game context.
    ~AppShell() override;
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    GameContext& game() { return game_; }
    const GameContext& game() const { return game_; }

    // The view (made here only when the host has none), the 800 x 1280 fixed-width design size and
    // the letterbox colour, 60 frames a second, the asset search paths, the games' way home and the
    // logo splash as the first scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop, then pauses the music; effects are left alone.
    void applicationDidEnterBackground() override;
    // Starts the frame loop again, then resumes the music.
    void applicationWillEnterForeground() override;
    // RGBA 8-8-8-8, depth 24, stencil 8, before any view exists.
    engine::GLView::ContextAttributes contextAttributes() const override;

    // Whether the screen on show may take a new shape of the view (a browser page's): the logo, and
    // the home menu until a bubble is pressed. A game keeps its size until it returns home.
    bool canTakeNewShape() const;
    // The design size follows the view's new shape; a home menu on show is built again for it.
    void takeNewShape();
    // The pause button of the game on show, when one is (a browser's back button); false otherwise.
    bool pauseRunningGame();

    static constexpr float kDesignWidth = 800.0f;
    static constexpr float kDesignHeight = 1280.0f;
    static constexpr const char* kWindowTitle = "TidePoolPair";
    // Around the game where the window's shape is not a phone's or a tablet's: the deep sea the
    // browser page shows around it too.
    static constexpr engine::Color3B kLetterboxColor{11, 61, 92};
    // Every picture, sound and content file is found by bare name through these, in this order.
    static constexpr const char* kSearchPaths[] = {"res",      "res/fishes", "res/sound", "res/home",
                                                   "res/game", "res/number", "res/win",   "res/pause"};

private:
    GameContext game_;
};
