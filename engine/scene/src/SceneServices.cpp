#include "engine/scene/SceneServices.h"

namespace engine {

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

void SceneServices::reset()
{
    scheduler_.unscheduleAll();
    actions_.removeAllActions();
    touches_.clear();
}

}  // namespace engine
