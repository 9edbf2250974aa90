#include "engine/platform/AlsaLog.h"

#ifdef TIDEPOOL_HAVE_ALSA
#include <alsa/asoundlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#endif

namespace engine {

#ifdef TIDEPOOL_HAVE_ALSA
namespace {

void logAlsaMessage(const char* file, int line, const char* function, int error, const char* format, ...)
{
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    std::string text = std::string("ALSA: ") + file + ":" + std::to_string(line) + " (" + function + ") " + message;
    if (error != 0) {
        text += std::string(": ") + snd_strerror(error);
    }
    Log::writeLine(Log::Level::Info, text);
}

}  // namespace

void AlsaLog::routeToLog()
{
    snd_lib_error_set_handler(logAlsaMessage);
}
#else
void AlsaLog::routeToLog() {}
#endif

}  // namespace engine
