#pragma once

#include <cstdint>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Color.h"

namespace engine {

// Changes the node's colour to (r, g, b), from its colour at the start.
class TintTo : public FiniteTimeAction {
public:
    static RefPtr<TintTo> create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    TintTo(float duration, const Color3B& color);

    Color3B end_;
    Color3B start_;
};

}  // namespace engine
