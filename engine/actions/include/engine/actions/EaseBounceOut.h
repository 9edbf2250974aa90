#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Rushes to the end and bounces there, like a dropped ball.
class EaseBounceOut : public ActionEase {
public:
    // Null for a null action.
    static RefPtr<EaseBounceOut> create(RefPtr<FiniteTimeAction> action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBounceOut(RefPtr<FiniteTimeAction> inner) : ActionEase(std::move(inner)) {}
};

}  // namespace engine
