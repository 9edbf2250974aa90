#include "GameProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int kSilenceLimitMs = 60000;

std::string readFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

GameProcess::Result GameProcess::run(const std::vector<std::string>& arguments, const std::string& input)
{
    char errorTemplate[] = "/tmp/tidepool-stderr-XXXXXX";
    int errorFd = mkstemp(errorTemplate);
    close(errorFd);
    Result result;
    {
        GameProcess game(arguments, errorTemplate);
        game.send(input);
        game.closeInput();
        result.out = game.readRest();
        result.status = game.wait();
    }
    result.err = readFile(errorTemplate);
    std::remove(errorTemplate);
    return result;
}

GameProcess::GameProcess(const std::vector<std::string>& arguments, const std::string& errorFile,
                         const std::string& executable, const std::vector<std::string>& launcher)
{
    int toChild[2];
    int fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    std::vector<std::string> argv = launcher;
    argv.push_back(executable);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& argument : argv) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        int errorFd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(toChild[0], STDIN_FILENO);
        dup2(fromChild[1], STDOUT_FILENO);
        dup2(errorFd, STDERR_FILENO);
        execv(pointers[0], pointers.data());
        _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    input_ = toChild[1];
    output_ = fromChild[0];
    // A game that exits early must not kill the test with SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

GameProcess::~GameProcess()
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

void GameProcess::send(const std::string& text)
{
    std::size_t written = 0;
    while (input_ >= 0 && written < text.size()) {
        ssize_t count = write(input_, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return;
        }
        written += static_cast<std::size_t>(count);
    }
}

bool GameProcess::fillBuffer()
{
    pollfd waiting{output_, POLLIN, 0};
    if (outputEnded_ || poll(&waiting, 1, kSilenceLimitMs) <= 0) {
        return false;
    }
    char chunk[4096];
    ssize_t count = read(output_, chunk, sizeof chunk);
    if (count <= 0) {
        outputEnded_ = true;
        return false;
    }
    buffered_.append(chunk, static_cast<std::size_t>(count));
    return true;
}

std::optional<std::string> GameProcess::readLine()
{
    std::size_t end;
    while ((end = buffered_.find('\n')) == std::string::npos) {
        if (!fillBuffer()) {
            return std::nullopt;
        }
    }
    std::string line = buffered_.substr(0, end);
    buffered_.erase(0, end + 1);
    return line;
}

std::optional<std::string> GameProcess::readDump()
{
    while (std::optional<std::string> line = readLine()) {
        if (!line->empty() && line->front() == '{') {
            return line;
        }
    }
    return std::nullopt;
}

std::string GameProcess::readRest()
{
    while (fillBuffer()) {
    }
    return std::exchange(buffered_, "");
}

void GameProcess::closeInput()
{
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

int GameProcess::wait()
{
    int status = 0;
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) {
        return -1;
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool GameProcess::kill()
{
    if (pid_ <= 0) {
        return false;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    const bool reaped = waitpid(pid_, &status, 0) == pid_;
    pid_ = -1;
    return reaped && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}
