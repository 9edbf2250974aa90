#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Runs an inner action through a timing curve; it lasts as long as the inner action.
class ActionEase : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(RefPtr<FiniteTimeAction> inner);
    virtual float ease(float t) const = 0;

private:
    RefPtr<FiniteTimeAction> inner_;
};

}  // namespace engine
