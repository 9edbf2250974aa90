/*
 * Adds the offset to the node in slices, with previousT_ marking how much is already applied; each
 * start zeroes it, so a rerun adds the whole offset again.
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<MoveBy> MoveBy::create(float duration, const Vec2& offset)
{
    return RefPtr<MoveBy>(new MoveBy(duration, offset));
}

MoveBy::MoveBy(float duration, const Vec2& offset) : FiniteTimeAction(duration), offset_(offset)
{
}

RefPtr<MoveBy> MoveBy::reverse() const
{
    return create(getDuration(), -offset_);
}

void MoveBy::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    previousT_ = 0.0f;
}

void MoveBy::update(float t)
{
    if (Node* target = getTarget()) {
        // With an offset of 10, going from t = 0.2 to 0.5 adds 3; a t that falls back takes some
        // away.
        target->setPosition(target->getPosition() + offset_ * (t - previousT_));
        previousT_ = t;
    }
}

}  // namespace engine
