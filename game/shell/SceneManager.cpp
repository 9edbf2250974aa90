/*
 * Builds scenes by number and switches the director to them. The logo scene gets a callback that
 * enters the home scene, whose pictures are loaded before it is built. A game on its way out takes
 * goHome instead, which skips that loading. When a scene can't be made, the running one stays.
 */
#include "game/shell/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/platform/AudioEngine.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/common/ImageManager.h"
#include "game/common/ResourceNames.h"
#include "game/common/SoundManager.h"
#include "game/frontend/HomeScene.h"
#include "game/frontend/LogoScene.h"

namespace {

constexpr const char* kLeaveSound = "pause.wav";

engine::RefPtr<engine::Scene> buildLogoScene(GameContext& game)
{
    // The callback holds the context by reference and runs later, so the context must outlive the
    // splash.
    return LogoScene::createScene(game, [&game] { SceneManager::enter(game, SceneManager::kHomeScene); });
}

engine::RefPtr<engine::Scene> buildHomeScene(GameContext& game)
{
    game.engine().files().addSearchPath("res/home");
    // This happens before enter replaces the scene, so the splash stays up while the pictures
    // load.
    for (int entry : HomePictureEntries) {
        game.images().loadTexture(ResourceNames[entry]);
    }
    return HomeScene::createScene(game);
}

}  // namespace

engine::RefPtr<engine::Scene> SceneManager::sceneForName(GameContext& game, int number)
{
    switch (number) {
    case kLogoScene:
        return buildLogoScene(game);
    case kHomeScene:
        return buildHomeScene(game);
    default:
        engine::Log::write("SceneManager: no scene numbered %d", number);
        return nullptr;
    }
}

void SceneManager::enter(GameContext& game, int number)
{
    engine::RefPtr<engine::Scene> scene = sceneForName(game, number);
    if (scene) {
        game.engine().director().replaceScene(scene);
    }
}

void SceneManager::getHomeReady(GameContext& game)
{
    HomeScene::getFirstFrameReady(game);
}

// The home menu's own factory, as a game has always built it on the way out: no folder added, no
// pictures loaded first (the game kept them all in the cache).
void SceneManager::goHome(GameContext& game)
{
    if (engine::RefPtr<engine::Scene> home = HomeScene::createScene(game)) {
        game.engine().director().replaceScene(home);
    }
    // Stopping comes first, or it would cut off the leaving sound as well. Both calls run even if
    // no menu was made.
    game.engine().audio().stopAllEffects();
    game.sounds().playEffect(kLeaveSound);
}
