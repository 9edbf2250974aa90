#include "game/shell/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "game/frontend/HomeScene.h"
#include "game/frontend/LogoScene.h"
#include "game/common/ImageManager.h"
#include "game/common/ResourceNames.h"

namespace {

engine::RefPtr<engine::Scene> buildLogoScene()
{
    return LogoScene::createScene();
}

engine::RefPtr<engine::Scene> buildHomeScene()
{
    engine::FileSystem::getInstance()->addSearchPath("res/home");
    for (int entry : HomePictureEntries) {
        ImageManager::loadTexture(ResourceNames[entry]);
    }
    return HomeScene::createScene();
}

}  // namespace

engine::RefPtr<engine::Scene> SceneManager::sceneForName(int number)
{
    switch (number) {
    case kLogoScene:
        return buildLogoScene();
    case kHomeScene:
        return buildHomeScene();
    default:
        engine::Log::write("SceneManager: no scene numbered %d", number);
        return nullptr;
    }
}

void SceneManager::enter(int number)
{
    engine::RefPtr<engine::Scene> scene = sceneForName(number);
    if (scene) {
        engine::Director::getInstance()->replaceScene(scene);
    }
}
