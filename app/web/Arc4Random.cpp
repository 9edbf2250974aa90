#include "app/web/Arc4Random.h"

#include <unistd.h>

#include <array>

namespace {

// getentropy goes out to crypto.getRandomValues; a pool keeps that to one call per 64 draws.
class EntropyPool {
public:
    std::uint32_t next()
    {
        if (used_ == words_.size()) {
            getentropy(words_.data(), sizeof(words_));
            used_ = 0;
        }
        return words_[used_++];
    }

private:
    std::array<std::uint32_t, 64> words_{};
    std::size_t used_ = words_.size();
};

EntropyPool& pool()
{
    static EntropyPool instance;
    return instance;
}

}  // namespace

extern "C" std::uint32_t arc4random()
{
    return pool().next();
}

extern "C" std::uint32_t arc4random_uniform(std::uint32_t bound)
{
    if (bound < 2) {
        return 0;
    }
    // Values below 2^32 mod bound would make the low results more likely; draw again.
    const std::uint32_t floor = static_cast<std::uint32_t>(-bound) % bound;
    std::uint32_t value = arc4random();
    while (value < floor) {
        value = arc4random();
    }
    return value % bound;
}
