/*
 * Builds timed pauses; a pause has no direction, so reverse() is a new one of equal length.
 */
#include "engine/actions/DelayTime.h"

namespace engine {

RefPtr<DelayTime> DelayTime::create(float duration)
{
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<DelayTime> DelayTime::reverse() const
{
    return create(getDuration());
}

}  // namespace engine
