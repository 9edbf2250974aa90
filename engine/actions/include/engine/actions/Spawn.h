#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Runs actions together; it lasts as long as the longest of them.
class Spawn : public FiniteTimeAction {
public:
    // Null when any action is null.
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    Spawn(float duration, std::vector<RefPtr<FiniteTimeAction>> actions);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
