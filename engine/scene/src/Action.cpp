/*
 * Holds an action's target from startWithTarget() until stop() clears it.
 */
#include "engine/scene/Action.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    target_ = target;
}

void Action::stop()
{
    target_ = nullptr;
}

}  // namespace engine
