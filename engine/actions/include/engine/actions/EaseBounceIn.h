#pragma once

#include "engine/actions/ActionEase.h"

namespace engine {

// Starts with small bounces and speeds into the end.
class EaseBounceIn : public ActionEase {
public:
    // Null for a null action.
    static RefPtr<EaseBounceIn> create(RefPtr<FiniteTimeAction> action);

protected:
    float ease(float t) const override;

private:
    explicit EaseBounceIn(RefPtr<FiniteTimeAction> inner) : ActionEase(std::move(inner)) {}
};

}  // namespace engine
