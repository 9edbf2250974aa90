#include "engine/scene/SceneServices.h"

namespace engine {

SceneServices& SceneServices::get()
{
    // Never destroyed: nodes that outlive main's scope still reach it from their destructors.
    static SceneServices* services = new SceneServices();
    return *services;
}

Size SceneServices::getDesignSize() const
{
    return designSizeSource_ ? designSizeSource_() : fallbackDesignSize_;
}

void SceneServices::setDesignSizeSource(std::function<Size()> source)
{
    designSizeSource_ = std::move(source);
}

void SceneServices::setFallbackDesignSize(const Size& size)
{
    fallbackDesignSize_ = size;
}

void SceneServices::setParticleFiles(ParticleFiles* files)
{
    particleFiles_ = files;
}

void SceneServices::reset()
{
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    touches_.clear();
    arrivals_ = 0;
}

}  // namespace engine
