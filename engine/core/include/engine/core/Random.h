#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// The random source for every draw of one engine and its game (the engine context owns it).
// Unseeded it is the system's arc4random; seeded it is a fixed generator, so a run can be replayed.
class Random {
public:
    // A uniformly distributed 32-bit value.
    std::uint32_t next();
    // A value in [0, bound); 0 when bound is 0. Used to pick an element of a container.
    std::uint32_t below(std::uint32_t bound);

    void seed(std::uint64_t value);
    // Back to the system source.
    void unseed();
    std::optional<std::uint64_t> currentSeed() const;

private:
    bool seeded_ = false;
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
};

}  // namespace engine
