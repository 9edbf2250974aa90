#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the page asks of the game, from its address: "?virtual=1" and "?seed=N" arrive here as
// "--virtual-time" and "--seed N".
struct WebOptions {
    // Nothing, with the reason in `error`, when an argument is not understood.
    static std::optional<WebOptions> parse(const std::vector<std::string>& arguments, std::string& error);

    // Time moves only when the page's scripts step frames (tests); otherwise with the browser's clock.
    bool virtualTime = false;
    std::optional<std::uint64_t> seed;
};
