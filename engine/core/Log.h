#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine log: one line per call on standard error. Tests may route lines elsewhere.
class Log {
public:
    using Sink = std::function<void(const std::string& line)>;

    // printf-style; a trailing newline is added when the text has none.
    static void write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void writeLine(const std::string& line);

    // Replaces the destination of log lines; an empty sink restores standard error.
    static void setSink(Sink sink);
};

}  // namespace engine
