#pragma once

#include <functional>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Calls a function once, at once: the call-back at the end of a sequence.
class CallFunc : public FiniteTimeAction {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function);

    std::function<void()> function_;
    bool called_ = false;
};

}  // namespace engine
