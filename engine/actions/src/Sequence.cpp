/*
 * Keeps one child current, feeds it time until it is done, then gives the rest to the next. Time
 * arrives through advance() when the sequence runs on its own clock, or through update() when a
 * parent sets the fraction; both raise reached_ and pass the gain to advanceChildren().
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float total = 0.0f;
    for (const RefPtr<FiniteTimeAction>& action : actions) {
        total += action->getDuration();
    }
    return total;
}

}  // namespace

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    for (const RefPtr<FiniteTimeAction>& action : actions) {
        if (!action) {
            Log::write("Sequence::create: null action");
            return nullptr;
        }
    }
    const float duration = totalDuration(actions);
    return RefPtr<Sequence>(new Sequence(duration, std::move(actions)));
}

Sequence::Sequence(float duration, std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(duration), actions_(std::move(actions))
{
}

void Sequence::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
    reached_ = 0.0;
}

double Sequence::advance(double dt)
{
    if (isDone() || getTarget() == nullptr) {
        return dt;
    }
    reached_ += dt;
    const double left = advanceChildren(dt);
    // Completion depends on the children, not on the summed duration. If a child stopped the
    // sequence, current_ was not moved on, so it is not marked done.
    if (current_ < actions_.size()) {
        return 0.0;
    }
    markDone();
    return left;
}

void Sequence::update(float t)
{
    const double target = static_cast<double>(t) * getDuration();
    // With 4 s in all and 1 s reached, t = 0.5 hands on 1 s. At t = 1 the children run even when
    // no time is gained, so a sequence of 0-second actions still runs them.
    if (target > reached_ || (t >= 1.0f && current_ < actions_.size())) {
        const double step = target > reached_ ? target - reached_ : 0.0;
        reached_ = std::max(reached_, target);
        advanceChildren(step);
    }
}

double Sequence::advanceChildren(double dt)
{
    double remaining = dt;
    while (current_ < actions_.size()) {
        FiniteTimeAction& action = *actions_[current_];
        // Each child starts only when its turn comes, so it reads the node as the earlier ones
        // left it.
        if (!currentStarted_) {
            currentStarted_ = true;
            action.startWithTarget(getTarget());
        }
        // Given 0.7 s, a first child of 0.5 s returns 0.2 s, which the next one uses in the same
        // pass.
        remaining = action.advance(remaining);
        // A call-back may have stopped the whole sequence.
        if (getTarget() == nullptr || !action.isDone()) {
            return 0.0;
        }
        ++current_;
        currentStarted_ = false;
    }
    return remaining;
}

void Sequence::stop()
{
    // Only the running child is stopped; the later ones have not been started.
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    FiniteTimeAction::stop();
}

}  // namespace engine
