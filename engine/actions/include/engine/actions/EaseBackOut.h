#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Overshoots the end a little and comes back.
class EaseBackOut : public ActionEase {
public:
    // Null for a null action.
    static RefPtr<EaseBackOut> create(RefPtr<FiniteTimeAction> action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBackOut(RefPtr<FiniteTimeAction> inner) : ActionEase(std::move(inner)) {}
};

}  // namespace engine
