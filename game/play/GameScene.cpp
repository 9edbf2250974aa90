/*
 * Fills a scene with a background, one game layer and the game music. Creation lays the common
 * background; the caller then picks a mode, and each mode ends in playLayer, which adds its layer
 * and restarts the music. Backgrounds go in before the layer that is played on them.
 */
#include "game/play/GameScene.h"

#include "engine/platform/AudioEngine.h"
#include "engine/scene/Sprite.h"
#include "game/multi/DoubleLayer.h"
#include "game/multi/TripleLayer.h"
#include "game/play/SingleLayer.h"
#include "game/common/GC.h"
#include "game/common/ImageManager.h"
#include "game/common/SoundManager.h"

namespace {

constexpr float kDesignHeight = 1280.0f;
constexpr const char* kCommonBackground = "game_bg2.jpg";
constexpr const char* kSingleBackground = "game_bg1.jpg";
constexpr const char* kGameMusic = "game.mp3";

}  // namespace

engine::RefPtr<GameScene> GameScene::create()
{
    return make(new GameScene());
}

bool GameScene::init()
{
    if (!engine::Scene::init()) {
        return false;
    }
    setupLayerBg();
    return true;
}

void GameScene::setupLayerBg()
{
    addBackground(kCommonBackground);
}

void GameScene::setupSingleLayer()
{
    // The solo picture joins the common one that init added and does not replace it, so a
    // one-player scene holds two backgrounds.
    addBackground(kSingleBackground);
    playLayer(SingleLayer::create());
}

void GameScene::setupDoubleLayer()
{
    playLayer(DoubleLayer::create());
}

void GameScene::setupTripleLayer()
{
    playLayer(TripleLayer::create());
}

void GameScene::playLayer(engine::RefPtr<engine::Layer> layer)
{
    addChild(std::move(layer));
    startGameMusic();
}

void GameScene::setupQuadrupleLayer()
{
    setupTripleLayer();
}

// Backgrounds keep their own width and stretch with the window's height only.
void GameScene::addBackground(const char* picture)
{
    const engine::Size window = GC::winsize();
    engine::RefPtr<engine::Sprite> background = engine::Sprite::create(ImageManager::frameForImageName(picture));
    background->setScaleX(1.0f);
    // A window 1280 high gives 1.0 and one 1422 high gives about 1.11, so a picture drawn 1280
    // high fills the height exactly.
    background->setScaleY(window.height / kDesignHeight);
    background->setPosition(window.width / 2.0f, window.height / 2.0f);
    addChild(background);
}

void GameScene::startGameMusic()
{
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    SoundManager::playBackgroundMusic(kGameMusic, true);
}

std::string GameScene::getTypeName() const
{
    return "GameScene";
}
