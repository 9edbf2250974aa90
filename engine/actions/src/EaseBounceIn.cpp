/*
 * Runs an action's progress through easing::bounceIn, about 0.23 at half time; null is refused
 * because the base constructor reads the action's duration.
 */
#include "engine/actions/EaseBounceIn.h"

#include "engine/actions/Easing.h"
#include "engine/core/Log.h"

namespace engine {

RefPtr<EaseBounceIn> EaseBounceIn::create(RefPtr<FiniteTimeAction> action)
{
    if (!action) {
        Log::write("EaseBounceIn::create: null action");
        return nullptr;
    }
    return RefPtr<EaseBounceIn>(new EaseBounceIn(std::move(action)));
}

float EaseBounceIn::ease(float t) const
{
    return easing::bounceIn(t);
}

}  // namespace engine
