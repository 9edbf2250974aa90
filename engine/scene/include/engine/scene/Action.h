#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"

namespace engine {

class Node;

// Something that changes a node over time. Run it with Node::runAction; the node's action manager
// starts it on its first step and drops it once it is done. An action never owns its node.
class Action : public Ref {
public:
    // Binds the action to its node and resets it to its beginning.
    virtual void startWithTarget(Node* target);
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Detaches from the node; a stopped action changes nothing any more.
    virtual void stop();

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Action() = default;

private:
    Node* target_ = nullptr;
    int tag_ = -1;
};

}  // namespace engine
