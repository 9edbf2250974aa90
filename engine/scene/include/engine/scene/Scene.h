#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen. Anchor (0, 0); content size is the window's design size once it runs.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    // A scene holding just `content`, the usual shape of a screen; null when `content` is null.
    static RefPtr<Scene> createWith(RefPtr<Node> content);

    std::string getTypeName() const override { return "Scene"; }

protected:
    Scene();
    bool init() override;
};

}  // namespace engine
