#pragma once

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AudioBackend.h"

namespace engine {

// The silent backend: plays nothing and writes one line per call, "TIME effect NAME",
// "TIME music NAME loop|once", "TIME pauseMusic", "TIME resumeMusic", "TIME stopMusic",
// "TIME stopEffects", "TIME volume effects|music V", "TIME preload NAME", with TIME from the clock.
// With a log path, each line is also appended to that file as it happens (the app's --audio-log).
// Memory keeps the latest kKeptLines lines, so a long headless soak does not grow without bound.
class RecordingBackend : public AudioBackend {
public:
    using Clock = std::function<double()>;

    // An empty logPath keeps the lines in memory only; a log file that cannot be opened says so once.
    RecordingBackend(Clock clock, const std::string& logPath);

    static constexpr std::size_t kKeptLines = 10000;

    std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }
    void clearLines() { lines_.clear(); }

    void playMusic(const std::string& name, bool loop) override;
    void pauseMusic() override;
    void resumeMusic() override;
    void stopMusic() override;
    void preloadMusic(const std::string& name) override;
    void setMusicVolume(float volume) override;

    unsigned playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& name) override;
    void setEffectsVolume(float volume) override;

private:
    void record(const std::string& call);

    Clock clock_;
    std::deque<std::string> lines_;
    // A C stream, not an iostream: the browser build then links none of the C++ locales.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile_{nullptr, &std::fclose};
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
