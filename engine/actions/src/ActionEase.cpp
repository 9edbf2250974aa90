/*
 * Drives the inner action through update() alone, with the fraction bent by ease(), and starts and
 * stops it along with itself.
 */
#include "engine/actions/ActionEase.h"

namespace engine {

// The base is initialised before inner_, so the duration is read before the pointer is moved away.
ActionEase::ActionEase(RefPtr<FiniteTimeAction> inner) : FiniteTimeAction(inner->getDuration()), inner_(std::move(inner))
{
}

void ActionEase::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::update(float t)
{
    inner_->update(ease(t));
}

void ActionEase::stop()
{
    inner_->stop();
    FiniteTimeAction::stop();
}

}  // namespace engine
