#pragma once

// The browser's C library has no arc4random, which the engine's Random draws from when unseeded.
// These give it one on the browser's secure random source; the web build includes this header in
// every engine and game source.
#include <cstdint>

extern "C" {
std::uint32_t arc4random();
// Uniform in [0, bound), without the bias of a plain modulo; 0 when bound is below 2.
std::uint32_t arc4random_uniform(std::uint32_t bound);
}
