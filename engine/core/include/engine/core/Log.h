#pragma once

#include <functional>
#include <string>

namespace engine {

// The engine log: one line per call, by default on standard error. A desktop run may send it to a
// file and keep only warnings on the terminal; tests may route lines elsewhere.
class Log {
public:
    // Info is progress chatter (scene changes, cache listings); Warning is worth a look (a missing
    // file, a refused call, a device that cannot open).
    enum class Level { Info, Warning };
    using Sink = std::function<void(const std::string& line)>;
    using LevelSink = std::function<void(Level level, const std::string& line)>;

    // A warning, printf-style; a trailing newline is added when the text has none.
    static void write(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void writeLine(const std::string& line);
    // Info, printf-style.
    static void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static void writeLine(Level level, const std::string& line);

    // Replaces the destination of log lines, every level alike; an empty sink restores standard error.
    static void setSink(Sink sink);
    // As setSink, for a destination that treats the levels apart.
    static void setLevelSink(LevelSink sink);
};

}  // namespace engine
