#pragma once

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Vec2.h"

namespace engine {

// Moves the node by an offset. Each step adds the change since the previous step, so moves that
// run together add up.
class MoveBy : public FiniteTimeAction {
public:
    static RefPtr<MoveBy> create(float duration, const Vec2& offset);
    RefPtr<MoveBy> reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    MoveBy(float duration, const Vec2& offset);

    Vec2 offset_;
    float previousT_ = 0.0f;
};

}  // namespace engine
