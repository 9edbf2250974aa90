#pragma once

#include "engine/core/RefPtr.h"
#include "engine/scene/Scene.h"

namespace engine {

// A scene that hands over from the running scene to a new one. The Director starts it with the
// outgoing scene, lets it run until it is finished, then makes the incoming scene the running one.
class SceneTransition : public Scene {
public:
    virtual Scene* getInScene() const = 0;
    // Called by the Director when it starts the transition.
    virtual void setOutScene(RefPtr<Scene> scene) = 0;
    virtual bool isFinished() const = 0;
    // Hands the outgoing scene over to its end (exit, cleanup) and drops both scenes.
    virtual void finish() = 0;
};

}  // namespace engine
