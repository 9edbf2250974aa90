#include "engine/core/Random.h"

#include <cstdlib>

namespace engine {
namespace {

struct SeededState {
    bool active = false;
    std::uint64_t seed = 0;
    std::uint64_t state = 0;
};

SeededState& seededState()
{
    static SeededState state;
    return state;
}

// splitmix64: small, fast and well distributed; enough for shuffles and placements.
std::uint64_t nextSplitMix(std::uint64_t& state)
{
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

std::uint32_t Random::next()
{
    SeededState& seeded = seededState();
    if (seeded.active) {
        return static_cast<std::uint32_t>(nextSplitMix(seeded.state) >> 32);
    }
    return arc4random();
}

std::uint32_t Random::below(std::uint32_t bound)
{
    if (bound == 0) {
        return 0;
    }
    SeededState& seeded = seededState();
    if (seeded.active) {
        return next() % bound;
    }
    return arc4random_uniform(bound);
}

void Random::seed(std::uint64_t value)
{
    seededState() = SeededState{true, value, value};
}

void Random::unseed()
{
    seededState() = SeededState{};
}

std::optional<std::uint64_t> Random::currentSeed()
{
    const SeededState& seeded = seededState();
    if (!seeded.active) {
        return std::nullopt;
    }
    return seeded.seed;
}

}  // namespace engine
