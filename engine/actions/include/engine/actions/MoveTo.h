#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Vec2.h"

namespace engine {

// Moves the node to a position, from wherever it is when the action starts.
class MoveTo : public FiniteTimeAction {
public:
    static RefPtr<MoveTo> create(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveTo(float duration, const Vec2& position);

    Vec2 end_;
    Vec2 start_;
};

}  // namespace engine
