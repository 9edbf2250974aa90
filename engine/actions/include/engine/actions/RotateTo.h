#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Turns the node to an angle (degrees, clockwise) the short way round: from 300 to 0 it turns on
// through 60 degrees, never more than 180. On the way the node's angle is counted from the end
// (300 is shown as -60, the same look), so it ends on exactly the angle asked for. To whirl a node
// round, use RotateBy.
class RotateTo : public FiniteTimeAction {
public:
    static RefPtr<RotateTo> create(float duration, float degrees);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    RotateTo(float duration, float degrees);

    float end_;
    float turn_ = 0.0f;
};

}  // namespace engine
