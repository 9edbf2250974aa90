#include "engine/core/LogFile.h"

#include <chrono>
#include <ctime>
#include <system_error>

namespace engine {
namespace {

std::string localTimestamp()
{
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

const char* levelName(Log::Level level)
{
    return level == Log::Level::Warning ? "warning" : "info";
}

}  // namespace

LogFile::LogFile(std::filesystem::path path, std::uintmax_t limitBytes)
    : path_(std::move(path)), limitBytes_(limitBytes)
{
}

std::filesystem::path LogFile::previousPath() const
{
    std::filesystem::path previous = path_;
    previous += ".1";
    return previous;
}

bool LogFile::open()
{
    std::error_code error;
    std::uintmax_t existing = std::filesystem::file_size(path_, error);
    size_ = error ? 0 : existing;
    if (size_ >= limitBytes_) {
        rotate();
        return isOpen();
    }
    file_.open(path_, std::ios::app | std::ios::binary);
    return isOpen();
}

void LogFile::append(Log::Level level, const std::string& line)
{
    if (!isOpen()) {
        return;
    }
    // A many-line text (a cache listing) gets the prefix on every line, so each file line stands alone.
    const std::string prefix = localTimestamp() + " " + levelName(level) + " ";
    std::string entry = prefix;
    for (char c : line) {
        entry += c;
        if (c == '\n') {
            entry += prefix;
        }
    }
    entry += '\n';
    file_ << entry;
    // Flushed line by line: the lines before a crash are the ones worth reading.
    file_.flush();
    size_ += entry.size();
    if (size_ >= limitBytes_) {
        rotate();
    }
}

void LogFile::rotate()
{
    file_.close();
    std::error_code error;
    std::filesystem::rename(path_, previousPath(), error);
    size_ = 0;
    // Truncating, so that a file that could not be set aside still cannot grow past its limit.
    file_.open(path_, std::ios::trunc | std::ios::binary);
}

}  // namespace engine
