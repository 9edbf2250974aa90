#pragma once

#include <cstdint>
#include <string>

namespace engine {
class Director;
}  // namespace engine

// What a script drives: the runner that owns the frame loop and the view.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;

    // Runs this many frames (fewer when the player closes the window).
    virtual void advanceFrames(std::int64_t count) = 0;
    // Draws the current frame and writes it as PNG; false when it could not be written.
    virtual bool screenshot(const std::string& pngPath) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    // The window was closed: the script stops.
    virtual bool shouldQuit() const = 0;
    // The engine the script's touches go to and its dumps read.
    virtual engine::Director& director() = 0;
};
