#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/context/GameContext.h"
#include "game/context/GameMode.h"

class BoardLayer;

// The scene every game mode is played in: the game background and one game layer of its mode.
// A multi-player game asks it for a fresh game on the same scene when its winner pad is pressed.
class GameScene : public engine::Scene {
public:
    // The common background, the mode's own background (one player only), the mode's game layer
    // and the game music; the caller switches to it.
    static engine::RefPtr<GameScene> create(GameContext& game, GameMode mode);

    GameMode getMode() const { return mode_; }

    std::string getTypeName() const override;

    void onEnter() override;
    void onExit() override;

protected:
    bool init() override;

private:
    GameScene(GameContext& game, GameMode mode);
    void addBackground(const char* picture);
    // A fresh game layer of the mode, on this scene, with the game music.
    void playNewGame();
    engine::RefPtr<BoardLayer> createLayer();
    void startGameMusic();

    GameContext& game_;
    GameMode mode_;
    // The game layer playing now (a multi-player restart replaces it).
    BoardLayer* board_ = nullptr;
};
