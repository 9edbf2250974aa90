#pragma once

#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Changes the node's opacity to a value, from its opacity at the start.
class FadeTo : public FiniteTimeAction {
public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, std::uint8_t opacity);

private:
    std::uint8_t end_;
    std::uint8_t start_ = 255;
};

}  // namespace engine
