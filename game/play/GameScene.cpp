/*
 * Puts a playable game on screen: backgrounds first, then one layer chosen by mode, then the
 * music. The first game and every restart take the same path through playNewGame, because the
 * multi-player layers are handed it as a callback. The pause hook in the game context is set from
 * onEnter to onExit and reaches whichever layer board_ points at when it is called.
 */
#include "game/play/GameScene.h"

#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/scene/Sprite.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"
#include "game/multi/DoubleLayer.h"
#include "game/multi/TripleLayer.h"
#include "game/play/SingleLayer.h"

namespace {

constexpr float kDesignHeight = 1280.0f;
constexpr const char* kCommonBackground = "game_bg2.jpg";
constexpr const char* kSingleBackground = "game_bg1.jpg";
constexpr const char* kGameMusic = "game.mp3";

}  // namespace

engine::RefPtr<GameScene> GameScene::create(GameContext& game, GameMode mode)
{
    return make(new GameScene(game, mode));
}

GameScene::GameScene(GameContext& game, GameMode mode) : game_(game), mode_(mode) {}

bool GameScene::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    addBackground(kCommonBackground);
    if (mode_ == GameMode::OnePlayer) {
        addBackground(kSingleBackground);
    }
    playNewGame();
    return true;
}

void GameScene::onEnter()
{
    engine::Scene::onEnter();
    game_.showing(GameContext::Screen::Game);
    // The hook captures this scene, so onExit has to clear it before the scene can go away.
    game_.setPauseGame([this] {
        if (board_) {
            board_->pauseCallback();
        }
    });
}

void GameScene::onExit()
{
    game_.setPauseGame(nullptr);
    engine::Scene::onExit();
}

void GameScene::playNewGame()
{
    engine::RefPtr<BoardLayer> layer = createLayer();
    // Taken before the move below empties layer. After that the child list keeps the board alive
    // and board_ only points at it.
    board_ = layer.get();
    if (layer) {
        addChild(std::move(layer));
    }
    startGameMusic();
}

engine::RefPtr<BoardLayer> GameScene::createLayer()
{
    const auto newGame = [this] { playNewGame(); };
    switch (mode_) {
    case GameMode::OnePlayer:
        return SingleLayer::create(game_);
    case GameMode::TwoPlayers:
        return DoubleLayer::create(game_, newGame);
    case GameMode::ThreePlayers:
    case GameMode::FourPlayers:
        return TripleLayer::create(game_, mode_ == GameMode::FourPlayers, newGame);
    }
    // Reached only by a value outside the four modes; playNewGame then adds no layer but still
    // starts the music.
    return nullptr;
}

// Backgrounds keep their own width and stretch with the window's height only.
void GameScene::addBackground(const char* picture)
{
    const engine::Size window = game_.gc().winsize();
    engine::RefPtr<engine::Sprite> background = engine::Sprite::create(game_.images().frameForImageName(picture));
    background->setScaleX(1.0f);
    // A window 1600 high gives a scale of 1600 / 1280 = 1.25.
    background->setScaleY(window.height / kDesignHeight);
    background->setPosition(window.width / 2.0f, window.height / 2.0f);
    addChild(background);
}

void GameScene::startGameMusic()
{
    game_.engine().audio().pauseBackgroundMusic();
    game_.sounds().playBackgroundMusic(kGameMusic, true);
}

std::string GameScene::getTypeName() const
{
    return "GameScene";
}
