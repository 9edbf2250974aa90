#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The tidepoolpair command line.
struct Options {
    struct WindowSize {
        int width = 0;
        int height = 0;
    };

    // Nothing, with the one-line reason in `error`, when the command line is refused.
    static std::optional<Options> parse(const std::vector<std::string>& arguments, std::string& error);
    static std::string usage();

    bool help = false;
    bool headless = false;
    // Every log line on standard error, not only the warnings (windowed runs).
    bool verbose = false;
    std::optional<WindowSize> window;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string resRoot;
    // "-" is standard input.
    std::string scriptPath;
    std::string audioLogPath;

    // The largest window or frame side accepted, in pixels.
    static constexpr int kMaxWindowSide = 8192;
};
