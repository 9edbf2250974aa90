#pragma once

#include <cstdint>
#include <istream>
#include <ostream>
#include <string>

class ScriptHost;
struct ScriptCommand;

// Runs automation commands line by line as they arrive, so a program on the other end of a pipe
// can read each dump before it writes the next line.
class ScriptDriver {
public:
    struct Outcome {
        bool ok = true;
        // On failure: the 1-based line and what is wrong with it.
        std::int64_t line = 0;
        std::string message;
    };

    // Dumps to "-" go to `dumpOutput`.
    ScriptDriver(ScriptHost& host, std::ostream& dumpOutput);

    // Stops at the end of the input, at "quit", when the host quits, or at the first bad line.
    Outcome run(std::istream& input);
    bool quitRequested() const { return quit_; }

private:
    // An error text, or "" when the command did its work.
    std::string execute(const ScriptCommand& command);
    std::string dump(const std::string& path);
    void tap(const ScriptCommand& command);

    ScriptHost& host_;
    std::ostream& dumpOutput_;
    bool quit_ = false;
};
