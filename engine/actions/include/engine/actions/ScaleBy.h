#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Multiplies the node's scales by the factors over the duration (from its scales at the start).
class ScaleBy : public FiniteTimeAction {
public:
    static RefPtr<ScaleBy> create(float duration, float factor);
    static RefPtr<ScaleBy> create(float duration, float factorX, float factorY);
    // Divides by the factors again (a factor of 0 stays 0).
    RefPtr<ScaleBy> reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    ScaleBy(float duration, float factorX, float factorY);

    float factorX_;
    float factorY_;
    float startX_ = 1.0f;
    float startY_ = 1.0f;
};

}  // namespace engine
