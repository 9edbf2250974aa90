#include "engine/scene/ActionManager.h"

#include <algorithm>

namespace engine {

void ActionManager::addAction(RefPtr<Action> action, Node* target, bool paused)
{
    if (!action || target == nullptr) {
        return;
    }
    Entry entry;
    entry.action = std::move(action);
    entry.target = target;
    entry.paused = paused;
    entries_.push_back(std::move(entry));
}

void ActionManager::removeAction(Action* action)
{
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.action.get() == action) {
            markRemoved(entry);
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, const Node* target)
{
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            markRemoved(entry);
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target)
{
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target) {
            markRemoved(entry);
        }
    }
    compact();
}

void ActionManager::removeAllActions()
{
    for (Entry& entry : entries_) {
        if (!entry.removed) {
            markRemoved(entry);
        }
    }
    compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const
{
    for (const Entry& entry : entries_) {
        if (!entry.removed && entry.target == target && entry.action->getTag() == tag) {
            return entry.action.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const
{
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& entry) {
        return !entry.removed && entry.target == target;
    }));
}

void ActionManager::setTargetPaused(const Node* target, bool paused)
{
    for (Entry& entry : entries_) {
        if (entry.target == target) {
            entry.paused = paused;
        }
    }
}

// Not stopped: the actions go on where they were once the other manager steps them.
void ActionManager::moveTargetTo(const Node* target, ActionManager& other)
{
    if (&other == this) {
        return;
    }
    for (Entry& entry : entries_) {
        if (!entry.removed && entry.target == target) {
            other.entries_.push_back(entry);
            entry.removed = true;
        }
    }
    compact();
}

void ActionManager::update(float dt)
{
    updating_ = true;
    // Actions run from inside a step wait for the next frame.
    const std::size_t count = entries_.size();
    for (std::size_t index = 0; index < count; ++index) {
        stepEntry(index, dt);
    }
    updating_ = false;
    compact();
}

void ActionManager::stepEntry(std::size_t index, float dt)
{
    if (entries_[index].removed || entries_[index].paused) {
        return;
    }
    // The entry may move (the vector can grow) and the action may be stopped while it steps.
    RefPtr<Action> action = entries_[index].action;
    if (!entries_[index].started) {
        entries_[index].started = true;
        action->startWithTarget(entries_[index].target);
    }
    action->step(dt);
    Entry& entry = entries_[index];
    if (!entry.removed && action->isDone()) {
        markRemoved(entry);
    }
}

void ActionManager::markRemoved(Entry& entry)
{
    entry.removed = true;
    if (entry.started) {
        entry.action->stop();
    }
}

void ActionManager::compact()
{
    if (updating_) {
        return;
    }
    std::erase_if(entries_, [](const Entry& entry) { return entry.removed; });
}

}  // namespace engine
