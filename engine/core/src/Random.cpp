#include "engine/core/Random.h"

#include <cstdlib>

namespace engine {
namespace {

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
    if (seeded_) {
        return static_cast<std::uint32_t>(nextSplitMix(state_) >> 32);
    }
    return arc4random();
}

std::uint32_t Random::below(std::uint32_t bound)
{
    if (bound == 0) {
        return 0;
    }
    if (seeded_) {
        return next() % bound;
    }
    return arc4random_uniform(bound);
}

void Random::seed(std::uint64_t value)
{
    seeded_ = true;
    seed_ = value;
    state_ = value;
}

void Random::unseed()
{
    seeded_ = false;
    seed_ = 0;
    state_ = 0;
}

std::optional<std::uint64_t> Random::currentSeed() const
{
    if (!seeded_) {
        return std::nullopt;
    }
    return seed_;
}

}  // namespace engine
