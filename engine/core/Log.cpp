#include "engine/core/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

Log::Sink& currentSink()
{
    static Log::Sink sink;
    return sink;
}

}  // namespace

void Log::write(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(arguments);
    writeLine(line);
}

void Log::writeLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    std::string text = line;
    if (text.empty() || text.back() != '\n') {
        text.push_back('\n');
    }
    if (currentSink()) {
        currentSink()(text.substr(0, text.size() - 1));
        return;
    }
    std::fputs(text.c_str(), stderr);
}

void Log::setSink(Sink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

}  // namespace engine
