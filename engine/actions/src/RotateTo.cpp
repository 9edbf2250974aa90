#include "engine/actions/RotateTo.h"

#include "engine/scene/Node.h"

#include <cmath>

namespace engine {
namespace {

// The turn from one angle to another in [-180, 180] degrees; half a turn goes clockwise.
float shortestTurn(float from, float to)
{
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180.0f) {
        turn -= 360.0f;
    } else if (turn < -180.0f) {
        turn += 360.0f;
    }
    return turn;
}

}  // namespace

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
    turn_ = shortestTurn(target->getRotation(), end_);
}

void RotateTo::update(float t)
{
    if (Node* target = getTarget()) {
        // Counted back from the end, so the turn lands on exactly the angle asked for and an
        // easing that overshoots goes on smoothly past it.
        target->setRotation(end_ - turn_ * (1.0f - t));
    }
}

}  // namespace engine
