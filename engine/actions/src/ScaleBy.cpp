/*
 * Multiplies the scales captured at the start by a growing factor. Each update works from those
 * captured values, not from the node's present scale, so rounding does not pile up.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/scene/Node.h"

namespace engine {
namespace {

// A factor of 4 gives 0.25; 0 has no inverse and is kept from dividing by zero.
float inverseOf(float factor)
{
    return factor == 0.0f ? 0.0f : 1.0f / factor;
}

}  // namespace

RefPtr<ScaleBy> ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

RefPtr<ScaleBy> ScaleBy::create(float duration, float factorX, float factorY)
{
    return RefPtr<ScaleBy>(new ScaleBy(duration, factorX, factorY));
}

ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : FiniteTimeAction(duration), factorX_(factorX), factorY_(factorY)
{
}

RefPtr<ScaleBy> ScaleBy::reverse() const
{
    return create(getDuration(), inverseOf(factorX_), inverseOf(factorY_));
}

void ScaleBy::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    // Captured on each start, so reruns compound: a factor of 2 run twice gives 4 times the scale.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleBy::update(float t)
{
    if (Node* target = getTarget()) {
        // The multiplier goes linearly from 1 to the factor: a factor of 3 at t = 0.5 doubles the
        // starting scale.
        target->setScale(startX_ * (1.0f + (factorX_ - 1.0f) * t), startY_ * (1.0f + (factorY_ - 1.0f) * t));
    }
}

}  // namespace engine
