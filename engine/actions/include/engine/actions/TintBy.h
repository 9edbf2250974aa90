#pragma once

#include <array>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Changes the node's colour by signed amounts per channel. Each step adds the change since the
// previous step (channels stay within 0..255), so tints that run together add up.
class TintBy : public FiniteTimeAction {
public:
    static RefPtr<TintBy> create(float duration, int deltaRed, int deltaGreen, int deltaBlue);
    // The opposite change over the same time.
    RefPtr<TintBy> reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintBy(float duration, const std::array<int, 3>& deltas);

    std::array<int, 3> deltas_;
    // How much of each delta has been applied so far, in whole steps.
    std::array<int, 3> applied_{};
};

}  // namespace engine
