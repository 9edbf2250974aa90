#include "engine/actions/Easing.h"

#include <iterator>

namespace engine::easing {
namespace {

// A ball dropped from 1 that bounces three times, each bounce a quarter of the one before; each row
// is where an arc of the drop ends, its middle (the ground contact), and the height it leaves at.
struct Arc {
    float end;
    float middle;
    float lift;
};

constexpr float kBounceStrength = 7.5625f;
constexpr Arc kArcs[] = {
    {1.0f / 2.75f, 0.0f, 0.0f},
    {2.0f / 2.75f, 1.5f / 2.75f, 0.75f},
    {2.5f / 2.75f, 2.25f / 2.75f, 0.9375f},
    {1.0f, 2.625f / 2.75f, 0.984375f},
};

constexpr float kBackOvershoot = 1.70158f;

}  // namespace

float bounceOut(float t)
{
    const Arc* arc = &kArcs[std::size(kArcs) - 1];
    for (const Arc& candidate : kArcs) {
        if (t < candidate.end) {
            arc = &candidate;
            break;
        }
    }
    const float offset = t - arc->middle;
    return kBounceStrength * offset * offset + arc->lift;
}

float bounceIn(float t)
{
    return 1.0f - bounceOut(1.0f - t);
}

float backOut(float t)
{
    const float u = t - 1.0f;
    return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
}

}  // namespace engine::easing
