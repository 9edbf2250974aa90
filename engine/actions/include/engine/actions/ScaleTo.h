#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Scales the node to the given x and y scales, from its scales when the action starts.
class ScaleTo : public FiniteTimeAction {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleTo(float duration, float scaleX, float scaleY);

    float endX_;
    float endY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

}  // namespace engine
