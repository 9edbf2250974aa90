#include "engine/actions/CallFunc.h"

namespace engine {

RefPtr<CallFunc> CallFunc::create(std::function<void()> function)
{
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

CallFunc::CallFunc(std::function<void()> function) : FiniteTimeAction(0.0f), function_(std::move(function))
{
}

void CallFunc::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float t)
{
    // A spawn may hand it t = 1 more than once; it calls once per run.
    if (t < 1.0f || called_) {
        return;
    }
    called_ = true;
    if (function_) {
        function_();
    }
}

}  // namespace engine
