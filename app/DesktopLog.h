#pragma once

#include <memory>
#include <string>

#include "engine/core/LogFile.h"

// Where a windowed run's log goes: every line into "tidepoolpair.log" in the data folder (kept
// below a size limit, the previous file as "tidepoolpair.log.1") and only warnings on standard
// error, or every line there too when verbose. Headless runs never start one: their whole log
// stays on standard error, where tests and scripts read it.
class DesktopLog {
public:
    static constexpr const char* kFileName = "tidepoolpair.log";

    DesktopLog() = default;
    ~DesktopLog();
    DesktopLog(const DesktopLog&) = delete;
    DesktopLog& operator=(const DesktopLog&) = delete;

    // Routes the engine log; when the file cannot be written, says so and leaves every line on
    // standard error.
    void start(const std::string& dataFolder, bool verbose);
    bool writesFile() const { return file_ != nullptr; }

private:
    std::unique_ptr<engine::LogFile> file_;
};
