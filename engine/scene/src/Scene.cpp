#include "engine/scene/Scene.h"

#include "engine/scene/SceneServices.h"

namespace engine {

RefPtr<Scene> Scene::create()
{
    return make(new Scene());
}

RefPtr<Scene> Scene::createWith(RefPtr<Node> content)
{
    if (!content) {
        return nullptr;
    }
    RefPtr<Scene> scene = create();
    if (scene) {
        scene->addChild(content);
    }
    return scene;
}

Scene::Scene() = default;

bool Scene::init()
{
    if (!Node::init()) {
        return false;
    }
    setContentSize(SceneServices::get().getDesignSize());
    return true;
}

}  // namespace engine
