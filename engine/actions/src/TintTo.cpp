#include "engine/actions/TintTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

std::uint8_t between(std::uint8_t from, std::uint8_t to, float t)
{
    const float value = static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t;
    return static_cast<std::uint8_t>(std::lround(value));
}

}  // namespace

RefPtr<TintTo> TintTo::create(float duration, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return RefPtr<TintTo>(new TintTo(duration, Color3B(red, green, blue)));
}

TintTo::TintTo(float duration, const Color3B& color) : FiniteTimeAction(duration), end_(color)
{
}

void TintTo::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t)
{
    if (Node* target = getTarget()) {
        target->setColor({between(start_.r, end_.r, t), between(start_.g, end_.g, t), between(start_.b, end_.b, t)});
    }
}

}  // namespace engine
