#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// A log kept in one file of bounded size. When a line would take the file past its limit the file
// is renamed to "NAME.1" (replacing the older one) and a fresh file starts, so the log never takes
// more than twice the limit on disk. Each line starts with the local date and time and its level.
// Only a regular file is written, never through a symbolic link (a link would put the log, and
// its growth, anywhere) and never a FIFO (opening one would wait for a reader for ever).
class LogFile {
public:
    static constexpr std::uintmax_t kDefaultLimitBytes = 1024 * 1024;

    explicit LogFile(std::filesystem::path path, std::uintmax_t limitBytes = kDefaultLimitBytes);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    // Opens the file for appending, first setting aside one already at its limit; false when it
    // cannot be written or is not a regular file.
    bool open();
    bool isOpen() const { return descriptor_ >= 0; }
    void append(Log::Level level, const std::string& line);

    const std::filesystem::path& path() const { return path_; }
    // Where a full file goes: "NAME.1" beside it.
    std::filesystem::path previousPath() const;

private:
    // The file opened for appending (or emptied), when it is a regular file; its size.
    bool openFile(bool truncate);
    void closeFile();
    void rotate();

    std::filesystem::path path_;
    std::uintmax_t limitBytes_;
    std::uintmax_t size_ = 0;
    int descriptor_ = -1;
};

}  // namespace engine
