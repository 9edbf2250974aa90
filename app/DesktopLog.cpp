/*
 * Sends the engine's log to a file in the data folder, with a copy of chosen lines on standard
 * error, until destruction resets the sink.
 */
#include "app/DesktopLog.h"

#include <cstdio>
#include <filesystem>
#include <memory>

DesktopLog::~DesktopLog()
{
    if (file_) {
        engine::Log::setSink({});
    }
}

void DesktopLog::start(const std::string& dataFolder, bool verbose)
{
    if (dataFolder.empty()) {
        engine::Log::write("DesktopLog: no data folder for %s; the log stays on the terminal", kFileName);
        return;
    }
    auto file = std::make_unique<engine::LogFile>(std::filesystem::path(dataFolder) / kFileName);
    if (!file->open()) {
        engine::Log::write("DesktopLog: cannot write %s; the log stays on the terminal", file->path().c_str());
        return;
    }
    file_ = std::move(file);
    // The lambda keeps this raw pointer, so file_ has to own the file for as long as the sink is
    // installed; hence the move first.
    engine::LogFile* sink = file_.get();
    engine::Log::setLevelSink([sink, verbose](engine::Log::Level level, const std::string& line) {
        sink->append(level, line);
        if (verbose || level == engine::Log::Level::Warning) {
            std::fprintf(stderr, "%s\n", line.c_str());
        }
    });
    engine::Log::info("tidepoolpair: windowed run; this log is %s", sink->path().c_str());
}
