/*
 * Adds the angle to the node in slices, with previousT_ marking the share already applied; each
 * start zeroes it, so a rerun turns the node by the full angle again.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<RotateBy> RotateBy::create(float duration, float degrees)
{
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}

RotateBy::RotateBy(float duration, float degrees) : FiniteTimeAction(duration), degrees_(degrees)
{
}

RefPtr<RotateBy> RotateBy::reverse() const
{
    return create(getDuration(), -degrees_);
}

void RotateBy::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    previousT_ = 0.0f;
}

void RotateBy::update(float t)
{
    if (Node* target = getTarget()) {
        // For 90 degrees, going from t = 0.5 to 0.75 adds 22.5; a t that falls back turns the node
        // back.
        target->setRotation(target->getRotation() + degrees_ * (t - previousT_));
        previousT_ = t;
    }
}

}  // namespace engine
