/*
 * Runs an action's progress through easing::backOut; a null action is logged and refused, because
 * the base constructor reads the action's duration.
 */
#include "engine/actions/EaseBackOut.h"

#include "engine/actions/Easing.h"
#include "engine/core/Log.h"

namespace engine {

RefPtr<EaseBackOut> EaseBackOut::create(RefPtr<FiniteTimeAction> action)
{
    if (!action) {
        Log::write("EaseBackOut::create: null action");
        return nullptr;
    }
    return RefPtr<EaseBackOut>(new EaseBackOut(std::move(action)));
}

float EaseBackOut::ease(float t) const
{
    return easing::backOut(t);
}

}  // namespace engine
