#include "engine/platform/RecordingBackend.h"

#include <cstdio>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string twoDecimals(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

RecordingBackend::RecordingBackend(Clock clock, const std::string& logPath) : clock_(std::move(clock))
{
    if (logPath.empty()) {
        return;
    }
    logFile_.reset(std::fopen(logPath.c_str(), "w"));
    if (!logFile_) {
        Log::write("AudioEngine: cannot write the audio log %s", logPath.c_str());
    }
}

void RecordingBackend::playMusic(const std::string& name, bool loop)
{
    record("music " + name + (loop ? " loop" : " once"));
}

void RecordingBackend::pauseMusic()
{
    record("pauseMusic");
}

void RecordingBackend::resumeMusic()
{
    record("resumeMusic");
}

void RecordingBackend::stopMusic()
{
    record("stopMusic");
}

void RecordingBackend::preloadMusic(const std::string& name)
{
    record("preload " + name);
}

void RecordingBackend::setMusicVolume(float volume)
{
    record("volume music " + twoDecimals(volume));
}

unsigned RecordingBackend::playEffect(const std::string& name, bool, float, float, float)
{
    record("effect " + name);
    return nextEffectId_++;
}

void RecordingBackend::stopAllEffects()
{
    record("stopEffects");
}

void RecordingBackend::preloadEffect(const std::string& name)
{
    record("preload " + name);
}

void RecordingBackend::setEffectsVolume(float volume)
{
    record("volume effects " + twoDecimals(volume));
}

void RecordingBackend::record(const std::string& call)
{
    const double now = clock_ ? clock_() : 0.0;
    lines_.push_back(twoDecimals(now) + " " + call);
    if (lines_.size() > kKeptLines) {
        lines_.pop_front();
    }
    if (logFile_) {
        // Flushed per line so a reader (or a crash) sees every call made so far.
        std::fprintf(logFile_.get(), "%s\n", lines_.back().c_str());
        std::fflush(logFile_.get());
    }
}

}  // namespace engine
