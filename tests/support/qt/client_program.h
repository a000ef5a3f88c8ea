#pragma once
// The client program Kartex4 started by a test as a user starts it:
// offscreen, with the per-user, all-users and runtime folders of one
// temporary home (<home>/User, <home>/Common, <home>/run, HOME = <home>).
// Waiting runs the event loop with a deadline, so the test can serve
// requests meanwhile; nothing sleeps.
#include <QProcess>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kx::test {

class TClientProgram {
public:
    // Creates the runtime folder (only the user may enter it).
    explicit TClientProgram(std::filesystem::path home);
    // Kills what still runs.
    ~TClientProgram();
    TClientProgram(const TClientProgram&) = delete;
    TClientProgram& operator=(const TClientProgram&) = delete;

    std::filesystem::path User() const { return home_ / "User"; }
    std::filesystem::path Common() const { return home_ / "Common"; }

    // One more process of the program with these arguments.
    QProcess& Start(const std::vector<std::string>& args = {});

    // The exit code, or -1 when it did not end normally within the wait.
    static int ExitCode(QProcess& process, int timeoutMs = 15000);
    // SIGTERM, as the desktop session's end sends it, and the exit code.
    static int Terminate(QProcess& process, int timeoutMs = 30000);

    static std::filesystem::path ProgramPath();

private:
    std::filesystem::path home_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace kx::test
