#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>

namespace engine {
namespace {

// Float frame times add up to a hair under a round duration; without this slack an action of
// 0.5 s would end a frame late now and then.
constexpr double kTimeSlack = 1e-6;

}  // namespace

FiniteTimeAction::FiniteTimeAction(float duration) : duration_(std::max(duration, 0.0f))
{
}

void FiniteTimeAction::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    elapsed_ = 0.0;
    done_ = false;
}

double FiniteTimeAction::advance(double dt)
{
    if (done_ || getTarget() == nullptr) {
        return dt;
    }
    elapsed_ += dt;
    const bool complete = elapsed_ + kTimeSlack >= duration_;
    const double fraction = complete ? 1.0 : elapsed_ / duration_;
    update(static_cast<float>(fraction));
    if (!complete) {
        return 0.0;
    }
    done_ = true;
    return std::max(elapsed_ - duration_, 0.0);
}

}  // namespace engine
