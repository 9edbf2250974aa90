#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

// The real tidepoolpair binary as a child process driven through `--script -`: lines go to its
// standard input, its dumps come back on standard output, its log goes to a file. Unlike a normal
// run it can be killed at any moment, which is the point.
class ChildGame {
public:
    // `launcher` (a full path and its arguments) runs the binary when given, e.g. to drop privileges.
    ChildGame(const std::vector<std::string>& arguments, const std::string& logFile,
              const std::vector<std::string>& launcher = {});
    ~ChildGame();
    ChildGame(const ChildGame&) = delete;
    ChildGame& operator=(const ChildGame&) = delete;

    void send(const std::string& text);
    // The next line of standard output; nothing at its end or after a minute of silence, so a hung
    // game fails the test instead of hanging it.
    std::optional<std::string> readLine();
    // The next line that is a dump (JSON), skipping the game's own printed lines.
    std::optional<std::string> readDump();
    void closeInput();
    // SIGKILL now, then reap: true when the game was still running and died of the kill.
    bool kill();
    // Reaps a game that ends by itself: its exit status, or 128 + the signal that ended it.
    int wait();

    // 128 + signal, or the exit status, from waitpid's status word.
    static int exitCodeOf(int waitStatus);

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
};
