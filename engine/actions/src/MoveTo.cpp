/*
 * Writes absolute points on the line from the position read at the start to end_, so a move made
 * elsewhere between steps is overwritten; from x 10 to 30, t = 0.25 gives 15.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<MoveTo> MoveTo::create(float duration, const Vec2& position)
{
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, const Vec2& position) : FiniteTimeAction(duration), end_(position)
{
}

void MoveTo::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t)
{
    if (Node* target = getTarget()) {
        target->setPosition(start_ + (end_ - start_) * t);
    }
}

}  // namespace engine
