#pragma once
// Starts the real KxSrv4 for a test: its program, user and common folders
// in a temporary folder (KX_PROGRAM_DIR = <temp>/Bin, KX_USER_DIR,
// KX_COMMON_DIR), a ProductSrv.ini with [Server] Port=<free port> and
// Addr=127.0.0.1 (plus what the test adds), and waits until the server
// greets a client. Waiting polls the socket and the process with a
// deadline; nothing sleeps.
//
//   TServerProcess server;
//   ASSERT_TRUE(server.Start()) << server.Error();
//   TLineClient client;
//   client.Connect(server.Port()); client.ReadLine();  // "connected ..."
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kx::test {

struct TServerStart {
    // More lines for section [Server] ("DisconnectInactive=1\n").
    std::string ServerLines;
    // Whole sections after [Server].
    std::string OtherSections;
    // false: no ProductSrv.ini at all (the server then uses its defaults);
    // a folder of that name that the test made stays.
    bool WriteSettings = true;
    // A fixed port; without one a free port is taken.
    std::optional<uint16_t> Port;
    std::vector<std::string> Args;
    // Extra NAME=value environment entries; each replaces one of the same name.
    std::vector<std::string> Env;
    // Copy the language files of the build into <temp>/Langs.
    bool CopyLanguages = false;
    // The soft limit of open files the server starts with (systemd gives a
    // service 1024 unless its unit says otherwise); without it the test's own.
    std::optional<uint64_t> OpenFilesLimit;
    // The server makes the engine's security database in its common folder
    // itself, as on a new machine; otherwise it finds a copy of one made
    // once per build there (SeedSecurityDatabase).
    bool NewAccounts = false;
};

class TServerProcess {
public:
    static constexpr std::chrono::milliseconds kStartWait{30000};
    // How long a server left running at the end of a test may take to stop.
    static constexpr std::chrono::milliseconds kStopWait{3000};

    TServerProcess();
    // A server still running is killed.
    ~TServerProcess();
    TServerProcess(const TServerProcess&) = delete;
    TServerProcess& operator=(const TServerProcess&) = delete;

    // Starts and waits for the greeting; false with Error() when the
    // server ended or did not greet in time.
    bool Start(const TServerStart& start = {}, std::chrono::milliseconds wait = kStartWait);
    // Starts without waiting (for servers expected to fail or to end).
    void Spawn(const TServerStart& start);
    // Runs the program with the arguments to its end; its exit code, -1 on timeout.
    int RunToEnd(const TServerStart& start, std::chrono::milliseconds wait = kStartWait);

    uint16_t Port() const { return port_; }
    // The server's process id while it runs (-1 before a start).
    int Pid() const { return pid_; }
    // The greeting line after "connected ".
    const std::string& Banner() const { return banner_; }
    const std::string& Error() const { return error_; }

    bool Running();
    // The exit code once the process ended within the wait (128 + signal
    // for a signal), else nothing.
    std::optional<int> WaitExit(std::chrono::milliseconds wait = kStartWait);
    // Sends the signal and waits for the end: the exit code, -1 on timeout.
    int Stop(int signal = 15, std::chrono::milliseconds wait = kStartWait);

    std::filesystem::path Root() const { return temp_.path(); }
    std::filesystem::path ProgramDir() const { return temp_ / "Bin"; }
    std::filesystem::path UserDir() const { return temp_ / "User"; }
    std::filesystem::path CommonDir() const { return temp_ / "Common"; }
    // The server log under the default log base (the common folder).
    std::filesystem::path LogFile() const { return CommonDir() / "Logs" / "KxSrv4.log"; }
    std::string ReadLog() const;

    static std::filesystem::path ProgramPath();
    // Reaps every server of this process that has ended. Firebird takes an
    // ended but unreaped server for a live one and keeps waiting on its
    // locks, so a database is opened only after this.
    static void ReapEnded();

private:
    bool WaitForGreeting(std::chrono::steady_clock::time_point deadline);
    void WriteSettings(const TServerStart& start);
    void Launch(const TServerStart& start);
    void Reap(int status);

    TempDir temp_;
    int pid_ = -1;
    int pidfd_ = -1;
    std::optional<int> exitCode_;
    uint16_t port_ = 0;
    std::string banner_;
    std::string error_;
};

}  // namespace kx::test
