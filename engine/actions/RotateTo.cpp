/*
 * Blends linearly from the angle read in startWithTarget() to the requested one, so the start must
 * come before any update; from 300 to 0, t = 0.25 gives 225.
 */
#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<RotateTo> RotateTo::create(float duration, float degrees)
{
    return RefPtr<RotateTo>(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float degrees) : FiniteTimeAction(duration), end_(degrees)
{
}

void RotateTo::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t)
{
    if (Node* target = getTarget()) {
        target->setRotation(start_ + (end_ - start_) * t);
    }
}

}  // namespace engine
