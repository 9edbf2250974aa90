#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Does nothing for a while; a pause inside a sequence.
class DelayTime : public FiniteTimeAction {
public:
    static RefPtr<DelayTime> create(float duration);
    RefPtr<DelayTime> reverse() const;

    void update(float) override {}

private:
    explicit DelayTime(float duration) : FiniteTimeAction(duration) {}
};

}  // namespace engine
