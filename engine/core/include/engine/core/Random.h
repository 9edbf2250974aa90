#pragma once

#include <cstdint>
#include <optional>

namespace engine {

// The random source for every draw in the engine and the game.
// Unseeded it is the system's arc4random; seeded it is a fixed generator, so a run can be replayed.
class Random {
public:
    // A uniformly distributed 32-bit value.
    static std::uint32_t next();
    // A value in [0, bound); 0 when bound is 0. Used to pick an element of a container.
    static std::uint32_t below(std::uint32_t bound);

    static void seed(std::uint64_t value);
    // Back to the system source.
    static void unseed();
    static std::optional<std::uint64_t> currentSeed();
};

}  // namespace engine
