#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Turns the node to an angle (degrees, clockwise) straight from its angle at the start: from 300
// to 0 it turns back through 300 degrees.
class RotateTo : public FiniteTimeAction {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees);

    float end_;
    float start_ = 0.0f;
};

}  // namespace engine
