#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"

namespace engine {

// A log kept in one file of bounded size. When the file reaches its limit it is renamed to
// "NAME.1" (replacing the older one) and a fresh file starts, so the log never takes more than
// about twice the limit on disk. Each line starts with the local date and time and its level.
class LogFile {
public:
    static constexpr std::uintmax_t kDefaultLimitBytes = 1024 * 1024;

    explicit LogFile(std::filesystem::path path, std::uintmax_t limitBytes = kDefaultLimitBytes);

    // Opens the file for appending, first setting aside one already at its limit; false when it
    // cannot be written.
    bool open();
    bool isOpen() const { return file_.is_open(); }
    void append(Log::Level level, const std::string& line);

    const std::filesystem::path& path() const { return path_; }
    // Where a full file goes: "NAME.1" beside it.
    std::filesystem::path previousPath() const;

private:
    void rotate();

    std::filesystem::path path_;
    std::uintmax_t limitBytes_;
    std::uintmax_t size_ = 0;
    std::ofstream file_;
};

}  // namespace engine
