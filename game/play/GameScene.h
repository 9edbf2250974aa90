#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "game/multi/MultiLayer.h"

// The scene every game mode is played in: the game background and one game layer. The caller builds
// it, calls one set-up operation and switches to it.
class GameScene : public engine::Scene, public MultiLayer::Host {
public:
    // Comes with the common background already added.
    static engine::RefPtr<GameScene> create();

    void setupLayerBg();
    // Each adds a fresh game layer and starts the game music; the multi-player ones may be called
    // again once the previous layer has removed itself.
    void setupSingleLayer();
    void setupDoubleLayer();
    void setupTripleLayer();
    // The layer reads the stored four-player flag, so this builds the same layer as three players.
    void setupQuadrupleLayer();
    // Adds the game layer and starts the game music.
    void playLayer(engine::RefPtr<engine::Layer> layer) override;

    std::string getTypeName() const override;

protected:
    bool init() override;

private:
    GameScene() = default;
    void addBackground(const char* picture);
    static void startGameMusic();
};
