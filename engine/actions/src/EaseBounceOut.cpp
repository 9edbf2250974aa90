/*
 * Runs an action's progress through easing::bounceOut, about 0.77 at half time; null is refused
 * because the base constructor reads the action's duration.
 */
#include "engine/actions/EaseBounceOut.h"

#include "engine/actions/Easing.h"
#include "engine/core/Log.h"

namespace engine {

RefPtr<EaseBounceOut> EaseBounceOut::create(RefPtr<FiniteTimeAction> action)
{
    if (!action) {
        Log::write("EaseBounceOut::create: null action");
        return nullptr;
    }
    return RefPtr<EaseBounceOut>(new EaseBounceOut(std::move(action)));
}

float EaseBounceOut::ease(float t) const
{
    return easing::bounceOut(t);
}

}  // namespace engine
