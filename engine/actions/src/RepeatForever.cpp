/*
 * Steps an inner action by its own clock and starts it again whenever it is done, within the same
 * step while time is left.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/core/Log.h"

namespace engine {

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> action)
{
    if (!action) {
        Log::write("RepeatForever::create: null action");
        return nullptr;
    }
    return RefPtr<RepeatForever>(new RepeatForever(std::move(action)));
}

RepeatForever::RepeatForever(RefPtr<FiniteTimeAction> action) : inner_(std::move(action))
{
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt)
{
    if (getTarget() == nullptr) {
        return;
    }
    double remaining = inner_->advance(dt);
    // With rounds of 0.25 s, a step of 0.6 s finishes two and leaves the third 0.1 s in. The
    // target is tested again because the inner action may have stopped this one.
    while (inner_->isDone() && getTarget() != nullptr) {
        inner_->startWithTarget(getTarget());
        // A 0-second round repeats once a frame rather than without end.
        if (inner_->getDuration() <= 0.0f || remaining <= 0.0) {
            return;
        }
        remaining = inner_->advance(remaining);
    }
}

void RepeatForever::stop()
{
    inner_->stop();
    Action::stop();
}

}  // namespace engine
