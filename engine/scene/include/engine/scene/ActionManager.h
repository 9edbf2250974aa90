#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/scene/Action.h"

namespace engine {

class Node;

// Steps every running action once a frame, in the order they were run. Actions of a paused node
// wait. Actions run or stopped while the manager is stepping take effect safely: a new action
// first steps in the next frame, a stopped one never steps again.
class ActionManager {
public:
    // The action starts (captures its start values) on its first step.
    void addAction(RefPtr<Action> action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, const Node* target);
    void removeAllActionsFromTarget(const Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    void setTargetPaused(const Node* target, bool paused);
    // Hands the target's actions, as far as they have run, to `other`, after its own.
    void moveTargetTo(const Node* target, ActionManager& other);

    void update(float dt);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        bool paused = false;
        bool started = false;
        bool removed = false;
    };

    void stepEntry(std::size_t index, float dt);
    void markRemoved(Entry& entry);
    void compact();

    std::vector<Entry> entries_;
    bool updating_ = false;
};

}  // namespace engine
