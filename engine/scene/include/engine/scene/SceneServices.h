#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Size.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TouchDispatcher.h"

namespace engine {

class ParticleFiles;

// What every node reaches without knowing who runs it: timers, actions, touch routing, the design
// size and where particle files come from. The Director steps them; the engine context wires and
// resets them.
class SceneServices {
public:
    static SceneServices& get();

    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions() { return actions_; }
    TouchDispatcher& touches() { return touches_; }

    // The size scenes and layers take: the source's answer (the view's design size) or, without a
    // source, the fallback the game gives.
    Size getDesignSize() const;
    const Size& getFallbackDesignSize() const { return fallbackDesignSize_; }
    void setDesignSizeSource(std::function<Size()> source);
    void setFallbackDesignSize(const Size& size);

    // Arrival numbers break z ties: among equal z, the child added first draws first.
    std::uint64_t nextOrderOfArrival() { return ++arrivals_; }

    // Null until the platform hands its reader over; emitters then read no file.
    ParticleFiles* getParticleFiles() const { return particleFiles_; }
    void setParticleFiles(ParticleFiles* files);

    // Drops every timer, action and queued touch and numbers arrivals from the start again. What
    // was handed in (design size, particle reader) stays: whoever handed it takes it back.
    void reset();

private:
    SceneServices() = default;

    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    std::function<Size()> designSizeSource_;
    Size fallbackDesignSize_;
    ParticleFiles* particleFiles_ = nullptr;
    std::uint64_t arrivals_ = 0;
};

}  // namespace engine
