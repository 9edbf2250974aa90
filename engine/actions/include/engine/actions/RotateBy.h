#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Turns the node by an angle (degrees, clockwise). Each step adds the change since the previous
// step, so rotations that run together add up.
class RotateBy : public FiniteTimeAction {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    RefPtr<RotateBy> reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateBy(float duration, float degrees);

    float degrees_;
    float previousT_ = 0.0f;
};

}  // namespace engine
