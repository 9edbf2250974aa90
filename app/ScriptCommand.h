#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Vec2.h"

// One line of an automation script, parsed.
struct ScriptCommand {
    enum class Kind { Nothing, Wait, Frames, Tap, Down, Move, Up, Dump, Screenshot, Background, Foreground, Quit };

    // Blank lines and "#" comments parse to Kind::Nothing; a bad line gives nothing and the
    // reason in `error`. A line holding a control character (other than tabs and the blanks at
    // its ends) is bad, so a path is never cut short by a NUL and nothing echoed drives a terminal.
    static std::optional<ScriptCommand> parse(const std::string& line, std::string& error);

    Kind kind = Kind::Nothing;
    // Wait, Frames, Tap: how many frames the command advances.
    std::int64_t frames = 0;
    int touchId = 0;
    engine::Vec2 point;
    // Dump ("-" is standard output) and Screenshot.
    std::string path;

    static constexpr int kFramesPerSecond = 60;
    // Enough for days of play; bounds a typo like "wait 1e30".
    static constexpr std::int64_t kMaxFrames = 1'000'000'000;
    // Longer lines are refused: no command needs more than a path, and an endless line would
    // otherwise be gathered in memory until it ran out.
    static constexpr std::size_t kLongestLine = 4096;
};
