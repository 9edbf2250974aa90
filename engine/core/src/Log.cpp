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

Log::LevelSink& currentSink()
{
    static Log::LevelSink sink;
    return sink;
}

std::string format(const char* format, va_list arguments)
{
    va_list measuring;
    va_copy(measuring, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (length <= 0) {
        return "";
    }
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, arguments);
    return std::string(buffer.data(), static_cast<size_t>(length));
}

}  // namespace

void Log::write(const char* text, ...)
{
    va_list arguments;
    va_start(arguments, text);
    std::string line = format(text, arguments);
    va_end(arguments);
    writeLine(Level::Warning, line);
}

void Log::info(const char* text, ...)
{
    va_list arguments;
    va_start(arguments, text);
    std::string line = format(text, arguments);
    va_end(arguments);
    writeLine(Level::Info, line);
}

void Log::writeLine(const std::string& line)
{
    writeLine(Level::Warning, line);
}

void Log::writeLine(Level level, const std::string& line)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    std::string text = line;
    if (text.empty() || text.back() != '\n') {
        text.push_back('\n');
    }
    if (currentSink()) {
        currentSink()(level, text.substr(0, text.size() - 1));
        return;
    }
    std::fputs(text.c_str(), stderr);
}

void Log::setSink(Sink sink)
{
    if (!sink) {
        setLevelSink({});
        return;
    }
    setLevelSink([sink = std::move(sink)](Level, const std::string& line) { sink(line); });
}

void Log::setLevelSink(LevelSink sink)
{
    std::lock_guard<std::mutex> lock(sinkMutex());
    currentSink() = std::move(sink);
}

}  // namespace engine
