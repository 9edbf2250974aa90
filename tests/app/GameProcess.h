#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

// The real tidepoolpair binary as a child process: standard input and output are pipes, standard
// error goes to a file so a chatty log can never block it.
class GameProcess {
public:
    struct Result {
        int status = -1;
        std::string out;
        std::string err;
    };

    // Runs to the end with `input` on standard input.
    static Result run(const std::vector<std::string>& arguments, const std::string& input = "");

    // Runs the built binary unless another executable is named; `launcher` (a full path and its
    // arguments) runs it when given, e.g. to drop privileges.
    GameProcess(const std::vector<std::string>& arguments, const std::string& errorFile,
                const std::string& executable = TIDEPOOL_BINARY, const std::vector<std::string>& launcher = {});
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    void send(const std::string& text);
    // The next line of standard output without its newline; nothing at its end or after a minute
    // of silence (a hung game fails the test instead of hanging it).
    std::optional<std::string> readLine();
    // The next line that is a dump (JSON), skipping the game's own printed lines.
    std::optional<std::string> readDump();
    std::string readRest();
    void closeInput();
    // The exit status (128 + signal when killed).
    int wait();
    // SIGKILL now, then reap: true when the game was still running and died of the kill.
    bool kill();

private:
    bool fillBuffer();

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string buffered_;
    bool outputEnded_ = false;
};
