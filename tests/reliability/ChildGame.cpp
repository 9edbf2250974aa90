/*
 * Starts a program with its standard input and output on two pipes and its standard error appended
 * to a log file, then talks to it line by line. Text goes out through send(), and answers gather
 * in buffered_ until a whole line can be handed back. Both kill() and wait() reap the process and
 * clear pid_, so the destructor kills and reaps only a child that neither has collected.
 */
#include "reliability/ChildGame.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>

namespace {

constexpr int kSilenceLimitMs = 60000;

}  // namespace

ChildGame::ChildGame(const std::vector<std::string>& arguments, const std::string& logFile,
                     const std::vector<std::string>& launcher)
{
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> argv = launcher;
    argv.push_back(TIDEPOOL_BINARY);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    // execv needs the closing null. The pointers lead into argv's own strings, so argv must not
    // change from here on.
    pointers.push_back(nullptr);
    // A game killed mid-write must not take the test down with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
    pid_ = fork();
    if (pid_ == 0) {
        const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // dup2 leaves close-on-exec off on the copies, so the child keeps these three while the
        // pipe's original ends vanish at execv.
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execv(pointers[0], pointers.data());
        // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied
        // from the parent.
        _exit(127);
    }
    close(toChild[0]);
    // With this write end still open here, read() would never report the end of the child's
    // output.
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
}

ChildGame::~ChildGame()
{
    closeInput();
    if (output_ >= 0) {
        close(output_);
    }
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

void ChildGame::send(const std::string& text)
{
    std::size_t written = 0;
    while (input_ >= 0 && written < text.size()) {
        const ssize_t count = write(input_, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

std::optional<std::string> ChildGame::readLine()
{
    std::size_t end;
    while ((end = buffered_.find('\n')) == std::string::npos) {
        pollfd waiting{output_, POLLIN, 0};
        // The limit restarts with each chunk, so it bounds silence and not the time a whole line
        // takes.
        if (poll(&waiting, 1, kSilenceLimitMs) <= 0) {
            return std::nullopt;
        }
        char chunk[65536];
        const ssize_t count = read(output_, chunk, sizeof chunk);
        if (count <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<std::size_t>(count));
    }
    std::string line = buffered_.substr(0, end);
    // Bytes past the newline stay for the next call: "a\nb" returns "a" and keeps "b".
    buffered_.erase(0, end + 1);
    return line;
}

std::optional<std::string> ChildGame::readDump()
{
    while (std::optional<std::string> line = readLine()) {
        if (!line->empty() && line->front() == '{') {
            return line;
        }
    }
    return std::nullopt;
}

void ChildGame::closeInput()
{
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

bool ChildGame::kill()
{
    if (pid_ <= 0) {
        return false;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    // A game that had already ended keeps its own status despite the signal, so the result is
    // false.
    const bool reaped = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

int ChildGame::wait()
{
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) {
        return -1;
    }
    pid_ = -1;
    return exitCodeOf(status);
}

int ChildGame::exitCodeOf(int waitStatus)
{
    // Exit status 3 gives 3; SIGKILL, signal 9, gives 137.
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}
