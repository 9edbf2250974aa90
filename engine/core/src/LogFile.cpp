#include "engine/core/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

LogFile::~LogFile()
{
    closeFile();
}

bool LogFile::open()
{
    if (!openFile(false)) {
        return false;
    }
    if (size_ >= limitBytes_) {
        rotate();
    }
    return isOpen();
}

bool LogFile::openFile(bool truncate)
{
    closeFile();
    const int flags = O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (truncate ? O_TRUNC : 0);
    descriptor_ = ::open(path_.c_str(), flags, 0644);
    struct stat status {};
    if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
        closeFile();
        return false;
    }
    size_ = static_cast<std::uintmax_t>(status.st_size);
    return true;
}

void LogFile::closeFile()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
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
    if (size_ > 0 && size_ + entry.size() > limitBytes_) {
        rotate();
        if (!isOpen()) {
            return;
        }
    }
    // Written at once, line by line: the lines before a crash are the ones worth reading.
    for (std::size_t written = 0; written < entry.size();) {
        const ssize_t wrote = ::write(descriptor_, entry.data() + written, entry.size() - written);
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        if (wrote <= 0) {
            break;
        }
        written += static_cast<std::size_t>(wrote);
        size_ += static_cast<std::uintmax_t>(wrote);
    }
}

void LogFile::rotate()
{
    closeFile();
    std::error_code error;
    std::filesystem::rename(path_, previousPath(), error);
    // Truncating, so that a file that could not be set aside still cannot grow past its limit.
    openFile(true);
}

}  // namespace engine
