#pragma once

// Small helpers shared by the timing programs in bench/: a stopwatch, medians, the machine's
// usable cores and the game's asset tree.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/EngineContext.h"
#include "engine/platform/FileSystem.h"
#include "game/shell/AppShell.h"

namespace bench {

// The engine every benchmark program runs on, wired as the game's runners wire it.
inline engine::EngineContext& benchEngine()
{
    static engine::EngineContext context(engine::Size(AppShell::kDesignWidth, AppShell::kDesignHeight));
    return context;
}

using Clock = std::chrono::steady_clock;

inline double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of the process (CLOCK_PROCESS_CPUTIME_ID) or of the calling thread (CLOCK_THREAD_CPUTIME_ID).
inline double cpuMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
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
    benchEngine();
    engine::FileSystem* files = &bench::benchEngine().files();
    files->reset();
    files->setResourceRoot(TIDEPOOL_SOURCE_DIR);
}

// The source tree's res/ with the game's search paths, as a launch sets them.
inline void useGameResources()
{
    useSourceTree();
    for (const char* folder : AppShell::kSearchPaths) {
        bench::benchEngine().files().addSearchPath(folder);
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

// The game's own binary as a child process, driven line by line through --script - on a pipe;
// its standard output (dumps) comes back on another, its log goes nowhere.
class ChildGame {
public:
    ChildGame(const std::string& binary, std::vector<std::string> arguments)
    {
        int toChild[2];
        int fromChild[2];
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclose(&actions, toChild[1]);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
        arguments.insert(arguments.begin(), binary);
        arguments.push_back("--script");
        arguments.push_back("-");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        script_ = toChild[1];
        output_ = fdopen(fromChild[0], "r");
    }
    ~ChildGame()
    {
        stop();
        if (output_) {
            std::fclose(output_);
        }
    }
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    bool started() const { return pid_ > 0; }

    void send(const std::string& line)
    {
        const std::string text = line + "\n";
        if (script_ >= 0 && write(script_, text.data(), text.size()) < 0) {
            closeScript();
        }
    }
    // The next line the game prints; "" once it has closed its output.
    std::string readLine()
    {
        std::string line;
        int c = 0;
        while (output_ && (c = std::fgetc(output_)) != EOF && c != '\n') {
            line.push_back(static_cast<char>(c));
        }
        return line;
    }
    // The next dump line, past anything else the game prints (the home menu's stage line).
    std::string readDump()
    {
        std::string line = readLine();
        while (!line.empty() && line.front() != '{') {
            line = readLine();
        }
        return line;
    }
    // End of script: a windowed game then plays on by itself until it is closed.
    void closeScript()
    {
        if (script_ >= 0) {
            close(script_);
            script_ = -1;
        }
    }

    // CPU time of every thread of the game so far, from the kernel's per-thread accounting.
    double cpuSeconds() const
    {
        const std::string tasks = "/proc/" + std::to_string(pid_) + "/task";
        double seconds = 0.0;
        DIR* folder = opendir(tasks.c_str());
        while (folder) {
            const dirent* entry = readdir(folder);
            if (!entry) {
                break;
            }
            if (entry->d_name[0] == '.') {
                continue;
            }
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double nanoseconds = 0.0;
            if (schedstat >> nanoseconds) {
                seconds += nanoseconds / 1e9;
            }
        }
        if (folder) {
            closedir(folder);
        }
        return seconds;
    }

    // Asks the game to close as a window manager would (SIGTERM), and makes sure it is gone.
    void stop()
    {
        closeScript();
        if (pid_ <= 0) {
            return;
        }
        kill(pid_, SIGTERM);
        for (int tries = 0; tries < 200; ++tries) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int script_ = -1;
    FILE* output_ = nullptr;
};

// "label ....... value unit" lines, so every program's figures read alike.
inline void printFigure(const std::string& label, double value, const char* unit)
{
    std::printf("  %-58s %10.3f %s\n", label.c_str(), value, unit);
}

// A figure beside the goal it is held to: "goal: <= 1.3 x: met".
inline void printGoal(const std::string& label, double value, const char* unit, const char* comparison, double goal)
{
    const bool met = std::string(comparison) == "<=" ? value <= goal : value >= goal;
    std::printf("  %-58s %10.3f %-9s goal: %s %.3g: %s\n", label.c_str(), value, unit, comparison, goal,
                met ? "met" : "NOT MET");
}

// The game's default window: 9:16, as tall as 85 % of the desktop's usable height.
inline void defaultWindowSize(int& width, int& height)
{
    SDL_Rect bounds{};
    width = 450;
    height = 800;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
        if (SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.h > 0) {
            height = static_cast<int>(bounds.h * 0.85);
            width = static_cast<int>(std::lround(height * 9.0 / 16.0));
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// The bare SDL program beside the game's binary (bench/bare_window.cpp).
inline std::string bareProgramBeside(const std::string& gameBinary)
{
    const std::string folder = gameBinary.substr(0, gameBinary.find_last_of('/') + 1);
    return folder + "bench_bare_window";
}

}  // namespace bench
