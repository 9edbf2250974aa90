#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Runs actions one after another. The time an action did not use in its last step goes to the next
// one, so a chain ends exactly at the sum of its durations.
class Sequence : public FiniteTimeAction {
public:
    // Null when any action is null.
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    double advance(double dt) override;
    // Used when the sequence is eased or spawned: it moves forward to fraction t, never back.
    void update(float t) override;
    void stop() override;

private:
    Sequence(float duration, std::vector<RefPtr<FiniteTimeAction>> actions);
    double advanceChildren(double dt);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
    double reached_ = 0.0;
};

}  // namespace engine
