#pragma once

#include <functional>

#include "engine/core/Random.h"
#include "engine/core/Size.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

// What the nodes of a running tree share: timers, actions, touch routing, the design size and the
// random source. The
// Director owns one and steps it; the tree it runs is handed it at its root, and every node takes
// it from its parent as it enters the tree and lets go of it as it leaves.
class SceneServices {
public:
    SceneServices() = default;
    SceneServices(const SceneServices&) = delete;
    SceneServices& operator=(const SceneServices&) = delete;

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    TouchDispatcher& touches() { return touches_; }

    // The size scenes and layers take: the source's answer (the view's design size) or, without a
    // source, the fallback the game gives.
    Size getDesignSize() const;
    const Size& getFallbackDesignSize() const { return fallbackDesignSize_; }
    void setDesignSizeSource(std::function<Size()> source);
    void setFallbackDesignSize(const Size& size);

    // The engine's random source once it is handed over (seeded runs repeat their particles too);
    // until then one of these services' own.
    Random& random() { return random_ != nullptr ? *random_ : ownRandom_; }
    void setRandom(Random* random) { random_ = random; }

    // Drops every timer, action and queued touch. What was handed in (the design size, the random
    // source) stays:
    // whoever handed it takes it back.
    void reset();

private:
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    std::function<Size()> designSizeSource_;
    Size fallbackDesignSize_;
    Random ownRandom_;
    Random* random_ = nullptr;
};

}  // namespace engine
