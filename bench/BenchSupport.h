#pragma once

// Small helpers shared by the timing programs in bench/: a stopwatch, medians, the machine's
// usable cores and the game's asset tree.
#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "game/shell/AppShell.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> samples)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    return samples.size() % 2 == 1 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2.0;
}

// Cores this process may run on (taskset narrows it), which can be fewer than the machine has.
inline int usableCores()
{
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) != 0) {
        return static_cast<int>(std::thread::hardware_concurrency());
    }
    return CPU_COUNT(&cores);
}

// The source tree as the resource root and no search paths: what a launch starts from.
inline void useSourceTree()
{
    engine::FileSystem* files = engine::FileSystem::getInstance();
    files->reset();
    files->setResourceRoot(TIDEPOOL_SOURCE_DIR);
}

// The source tree's res/ with the game's search paths, as a launch sets them.
inline void useGameResources()
{
    useSourceTree();
    for (const char* folder : AppShell::kSearchPaths) {
        engine::FileSystem::getInstance()->addSearchPath(folder);
    }
}

// While it lives, the game's own output (the home menu's printed line, engine log lines) goes
// nowhere, so only the figures are printed.
class QuietGame {
public:
    QuietGame()
    {
        std::fflush(stdout);
        savedStdout_ = dup(STDOUT_FILENO);
        const int nowhere = open("/dev/null", O_WRONLY);
        dup2(nowhere, STDOUT_FILENO);
        close(nowhere);
        engine::Log::setSink([](const std::string&) {});
    }
    ~QuietGame()
    {
        std::fflush(stdout);
        dup2(savedStdout_, STDOUT_FILENO);
        close(savedStdout_);
        engine::Log::setSink({});
    }
    QuietGame(const QuietGame&) = delete;
    QuietGame& operator=(const QuietGame&) = delete;

private:
    int savedStdout_;
};

// Engine log lines go nowhere while it lives; printed figures still show.
class QuietLog {
public:
    QuietLog() { engine::Log::setSink([](const std::string&) {}); }
    ~QuietLog() { engine::Log::setSink({}); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
};

// "label ....... value unit" lines, so every program's figures read alike.
inline void printFigure(const std::string& label, double value, const char* unit)
{
    std::printf("  %-58s %10.3f %s\n", label.c_str(), value, unit);
}

}  // namespace bench
