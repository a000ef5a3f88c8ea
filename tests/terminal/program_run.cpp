/*
 * Runs a program as a child process with its output going to a file, and waits for it against a
 * deadline. The constructor starts the child, Wait reaps it or kills it when time runs out, and
 * the destructor ends a child that still runs. Output reads the file and can be called at any
 * time.
 */
#include "terminal/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/files/process_utils.h"

namespace kx::test {

struct RunningProgram::State {
    TChildProcess child;
    std::string outputFile;
};

RunningProgram::RunningProgram(const std::vector<std::string>& argv, const std::string& currentDir)
    : state_(new State) {
    state_->outputFile = currentDir + "/program-output.txt";
    // A file, unlike a pipe, does not fill up and block a child whose output nobody reads yet.
    int fd = ::open(state_->outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    TProcessStart start;
    start.Argv = argv;
    start.CurrentDir = currentDir;
    start.StdHandle = fd;
    state_->child.Start(start);
    ::close(fd);
}

RunningProgram::~RunningProgram() {
    // A child already reaped is not signalled, since its pid may belong to another process by
    // then.
    if (state_->child.Started() && !state_->child.Ended()) {
        ::kill(state_->child.Pid(), SIGKILL);
        state_->child.Wait();
    }
    delete state_;
}

std::optional<int> RunningProgram::Wait(int timeoutMs) {
    if (!state_->child.Started()) return std::nullopt;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!state_->child.TryReap()) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            ::kill(state_->child.Pid(), SIGKILL);
            state_->child.Wait();
            return std::nullopt;
        }
        // At most 100 ms pass before TryReap looks again: 250 ms left give waits of 100, 100 and
        // 50.
        pollfd p{state_->child.WaitFd(), POLLIN, 0};
        ::poll(&p, 1, int(std::min<long>(left.count(), 100)));
    }
    return int(state_->child.ExitCode());
}

std::string RunningProgram::Output() const {
    std::ifstream in(state_->outputFile, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace kx::test
