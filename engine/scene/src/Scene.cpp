#include "engine/scene/Scene.h"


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
    takeDesignSizeOnEntering();
    return true;
}

}  // namespace engine
