#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The root of a screen. Anchor (0, 0); content size is the window's design size.
class Scene : public Node {
public:
    static RefPtr<Scene> create();

    std::string getTypeName() const override { return "Scene"; }

protected:
    Scene();
    bool init() override;
};

}  // namespace engine
