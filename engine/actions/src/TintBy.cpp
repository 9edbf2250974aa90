#include "engine/actions/TintBy.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

std::uint8_t shifted(std::uint8_t channel, int change)
{
    return static_cast<std::uint8_t>(std::clamp(static_cast<int>(channel) + change, 0, 255));
}

}  // namespace

RefPtr<TintBy> TintBy::create(float duration, int deltaRed, int deltaGreen, int deltaBlue)
{
    return RefPtr<TintBy>(new TintBy(duration, {deltaRed, deltaGreen, deltaBlue}));
}

TintBy::TintBy(float duration, const std::array<int, 3>& deltas) : FiniteTimeAction(duration), deltas_(deltas)
{
}

RefPtr<TintBy> TintBy::reverse() const
{
    return create(getDuration(), -deltas_[0], -deltas_[1], -deltas_[2]);
}

void TintBy::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    applied_ = {0, 0, 0};
}

void TintBy::update(float t)
{
    Node* target = getTarget();
    if (target == nullptr) {
        return;
    }
    // Whole steps of the delta so far; applying only their change keeps the total exact.
    std::array<int, 3> change{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        const int reached = static_cast<int>(std::lround(static_cast<float>(deltas_[channel]) * t));
        change[channel] = reached - applied_[channel];
        applied_[channel] = reached;
    }
    const Color3B color = target->getColor();
    target->setColor({shifted(color.r, change[0]), shifted(color.g, change[1]), shifted(color.b, change[2])});
}

}  // namespace engine
