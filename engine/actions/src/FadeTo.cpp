/*
 * Blends linearly between the opacity read at the start and the end value: from 200 to 100, t =
 * 0.25 gives 175.
 */
#include "engine/actions/FadeTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity)
{
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, std::uint8_t opacity) : FiniteTimeAction(duration), end_(opacity)
{
}

void FadeTo::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Read afresh on each start, so a second run sets off from whatever opacity the node has by
    // then.
    start_ = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (Node* target = getTarget()) {
        const float value = static_cast<float>(start_) + (static_cast<float>(end_) - static_cast<float>(start_)) * t;
        target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
    }
}

}  // namespace engine
