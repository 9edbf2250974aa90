/*
 * Turns its own fraction into seconds and then into a fraction for each child. Children are driven
 * through update() alone, so their own done flags play no part; finished_ records which have had
 * their final 1.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps a shorter action from missing its last step to float rounding of the shared clock.
constexpr double kFractionSlack = 1e-6;

}  // namespace

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    float duration = 0.0f;
    for (const RefPtr<FiniteTimeAction>& action : actions) {
        if (!action) {
            Log::write("Spawn::create: null action");
            return nullptr;
        }
        duration = std::max(duration, action->getDuration());
    }
    return RefPtr<Spawn>(new Spawn(duration, std::move(actions)));
}

// finished_ is declared after actions_, so it is sized from the member already filled, not from
// the moved parameter.
Spawn::Spawn(float duration, std::vector<RefPtr<FiniteTimeAction>> actions)
    : FiniteTimeAction(duration), actions_(std::move(actions)), finished_(actions_.size(), false)
{
}

void Spawn::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    std::fill(finished_.begin(), finished_.end(), false);
    for (const RefPtr<FiniteTimeAction>& action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::update(float t)
{
    const double reached = static_cast<double>(t) * getDuration();
    // The target is tested before each child, since a call-back in one may stop the whole spawn.
    for (std::size_t index = 0; index < actions_.size() && getTarget() != nullptr; ++index) {
        if (finished_[index]) {
            continue;
        }
        const double duration = actions_[index]->getDuration();
        // With a longest child of 2 s, t = 0.2 is 0.4 s, so a child of 0.5 s gets 0.8. A 0-second
        // child gets 1 on the first update.
        double fraction = duration > 0.0 ? reached / duration : 1.0;
        if (t >= 1.0f || fraction + kFractionSlack >= 1.0) {
            fraction = 1.0;
            // Once set, the child is skipped until the next start, even if an eased t falls back
            // below its end.
            finished_[index] = true;
        }
        actions_[index]->update(static_cast<float>(fraction));
    }
}

void Spawn::stop()
{
    for (const RefPtr<FiniteTimeAction>& action : actions_) {
        action->stop();
    }
    FiniteTimeAction::stop();
}

}  // namespace engine
