#pragma once
// Runs a program of the build as a user starts it and waits for its end
// with a deadline.
#include <optional>
#include <string>
#include <vector>

namespace kx::test {

struct ProgramRun {
    int ExitCode = -1;
    std::string Output;  // standard output and error together
};

class RunningProgram {
public:
    RunningProgram(const std::vector<std::string>& argv, const std::string& currentDir);
    ~RunningProgram();
    // The exit code, or nothing when the deadline passed (the program is then killed).
    std::optional<int> Wait(int timeoutMs = 20000);
    std::string Output() const;

private:
    struct State;
    State* state_;
};

}  // namespace kx::test
