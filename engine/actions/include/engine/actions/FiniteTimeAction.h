#pragma once

#include "engine/scene/Action.h"

namespace engine {

// An action that lasts `duration` seconds and is shaped by update(t), t running from 0 to 1.
// A 0-second action completes on its first step.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }

    void startWithTarget(Node* target) override;
    void step(float dt) override { advance(dt); }
    bool isDone() const override { return done_; }

    // Advances by dt and returns the part of dt left over once the action is complete (0 while it
    // still runs), so whatever follows in a chain can use it.
    virtual double advance(double dt);
    // Sets the state for fraction t of the way through.
    virtual void update(float t) = 0;

protected:
    explicit FiniteTimeAction(float duration);
    double getElapsed() const { return elapsed_; }
    void markDone() { done_ = true; }

private:
    float duration_;
    double elapsed_ = 0.0;
    bool done_ = false;
};

}  // namespace engine
