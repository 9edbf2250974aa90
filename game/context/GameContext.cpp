/*
 * Builds the game's helpers from one engine's services and keeps what outlasts a scene, such as
 * the pause callback and the home menu on show. The content model is made on demand instead,
 * because it depends on the design size.
 */
#include "game/context/GameContext.h"

#include "engine/platform/EngineContext.h"
#include "engine/runtime/Director.h"

GameContext::GameContext(engine::EngineContext& engine)
    : engine_(engine),
      gc_(engine.director()),
      images_(engine.textures()),
      sounds_(engine.audio()),
      lateFiles_(engine.files()),
      progress_(engine.store()),
      sound_(engine.store(), engine.audio())
{
}

engine::Random& GameContext::random()
{
    return engine_.random();
}

DataModel& GameContext::content()
{
    const engine::Size designSize = engine_.director().getWinSize();
    // A changed size replaces the model, so callers should ask again rather than hold the returned
    // reference across a resize or forgetContent.
    if (!content_ || content_->getWindowSize() != designSize) {
        content_ = DataModel::create(engine_.files(), designSize, engine_.random());
    }
    return *content_;
}

void GameContext::forgetContent()
{
    content_ = nullptr;
}

bool GameContext::pauseGame()
{
    if (!pauseGame_) {
        return false;
    }
    pauseGame_();
    return true;
}

void GameContext::leftHome(const HomeMenu& menu)
{
    if (homeMenu_ == &menu) {
        homeMenu_ = nullptr;
    }
}

void GameContext::chooseMode(GameMode mode)
{
    mode_ = mode;
    progress_.storeFourPlayers(mode == GameMode::FourPlayers);
}
