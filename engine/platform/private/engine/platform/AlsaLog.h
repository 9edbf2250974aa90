#pragma once

namespace engine {

// ALSA prints its own complaints straight to standard error, a dozen lines on a machine without a
// sound card. This sends them into the engine log as info lines instead: they stay in the log file,
// and the one warning that matters ("no audio device") still reaches the terminal.
class AlsaLog {
public:
    AlsaLog() = delete;

    // Safe to call more than once; does nothing where the engine is built without ALSA.
    static void routeToLog();
};

}  // namespace engine
