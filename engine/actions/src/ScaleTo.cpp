/*
 * Blends each axis on its own between the scale read at the start and the requested one, writing
 * absolute values, so scale changes made elsewhere during the run are overwritten.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : FiniteTimeAction(duration), endX_(scaleX), endY_(scaleY)
{
}

void ScaleTo::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (Node* target = getTarget()) {
        // From 1 to 3 on x, t = 0.25 gives 1.5; t = 1 gives the end scale.
        target->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

}  // namespace engine
