#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/scene/Action.h"

namespace engine {

// Restarts an action each time it ends, carrying the time left over into the next round; never done.
class RepeatForever : public Action {
public:
    // Null for a null action.
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> action);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

private:
    explicit RepeatForever(RefPtr<FiniteTimeAction> action);

    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
