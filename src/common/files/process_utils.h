#pragma once
// Starting other programs and documents. Programs are always started with an
// argument vector (never through a shell), so blanks, quotes and shell
// characters in file names are just characters. Documents, folders and
// links are handed to the desktop's opener (xdg-open; the environment
// variable KX_DESKTOP_OPEN names another program). Waiting sleeps on the
// process (no polling) and can be cancelled; a GUI program installs a wait
// hook (common/ui) so that its windows keep working while it waits.
//
// Results of the shell-style calls follow the old shell convention: above 32
// is success, 32 or less is an error code of that convention (2 file not
// found, 3 path not found, 5 access denied, 8 out of memory, 11 bad format,
// 31 nothing to open the document with); see ShellExecErrorText.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

// A waiter that another thread (or a window's Cancel button) can stop.
class TCancelToken {
public:
    TCancelToken();
    ~TCancelToken();
    TCancelToken(const TCancelToken&) = delete;
    TCancelToken& operator=(const TCancelToken&) = delete;

    void Cancel();
    bool IsCancelled() const;
    // Readable once cancelled (for poll() and socket notifiers).
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

struct TProcessStart {
    // Argv[0] is the program: a path, or a name looked up in PATH.
    std::vector<std::string> Argv;
    // Working folder of the child; empty keeps ours.
    std::string CurrentDir;
    // When 0 or more: the child's standard input, output and error.
    int StdHandle = -1;
    // NAME=value entries that replace or add to this process's environment
    // for the child (secrets a tool reads there instead of its command line).
    std::vector<std::string> Environment;
};

// One started child process.
class TChildProcess {
public:
    TChildProcess() = default;
    // A child still running is left to run; it is reaped in the background,
    // so no zombie stays behind.
    ~TChildProcess();
    TChildProcess(TChildProcess&& other) noexcept;
    TChildProcess& operator=(TChildProcess&& other) noexcept;
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    // 0 on success, else the errno of the failure (ENOENT for a program
    // that does not exist, EACCES, ENOEXEC, ...).
    int Start(const TProcessStart& start);

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Readable once the child has ended; -1 when the system offers none
    // (then Wait blocks without a cancel).
    int WaitFd() const { return pidfd_; }
    bool Ended() const { return ended_; }
    // The exit code once ended: the program's status, or 128 + the signal
    // number that ended it.
    uint32_t ExitCode() const { return exitCode_; }

    // Collects the exit code when the child has ended; never blocks.
    bool TryReap();
    // Sleeps until the child ends (true) or cancel fires (false).
    bool Wait(const TCancelToken* cancel = nullptr);

private:
    void release();
    void reap(int status);

    pid_t pid_ = -1;
    int pidfd_ = -1;
    bool ended_ = false;
    uint32_t exitCode_ = 0;
};

// How a GUI program waits: it keeps its event loop running until the child
// ends or cancel fires. Returns what TChildProcess::Wait returns.
using ProcessWaitHook = std::function<bool(TChildProcess& child, const TCancelToken* cancel)>;
void SetProcessWaitHook(ProcessWaitHook hook);
// The installed hook, else TChildProcess::Wait.
bool WaitForProcess(TChildProcess& child, const TCancelToken* cancel = nullptr);

// The tokens of a command line: blanks separate, double quotes group and are
// dropped (the program command-line rules).
std::vector<std::string> SplitCommandLine(std::string_view commandLine);
// "%NAME%" becomes the value of the environment variable NAME; unknown
// names stay as written.
std::string ExpandEnvironmentStrings(std::string_view text);

// Starts the program of commandLine (split into arguments, no shell) in
// currentDir and waits for it. 0 and exitCode on success; else an errno (the
// start failed, or ECANCELED when cancel stopped the wait: the program then
// keeps running) and exitCode 0.
uint32_t WinExecAndWait32(std::string_view commandLine, int stdHandle, uint32_t& exitCode,
                          std::string_view currentDir = {}, const TCancelToken* cancel = nullptr);

// Shell-style start without waiting: a program (an executable file, or a
// name found in PATH) runs with parameters split into arguments; anything
// else (a document, a folder, a link) goes to the desktop opener. "%NAME%"
// in fileName is expanded. Verb is accepted for callers' sake; the opener
// decides what "open" means. Returns the shell-style result.
int ShellExecute(std::string_view verb, std::string_view fileName, std::string_view parameters,
                 std::string_view directory = {});
// The same, started child handed back for waiting (result as ShellExecute).
int ShellExecuteChild(std::string_view verb, std::string_view fileName, std::string_view parameters,
                      std::string_view directory, TChildProcess& child);

// True when the start succeeded; no message.
bool ShellExec(std::string_view fileName, std::string_view parameters, std::string_view verb, int cmdShow = 1);
// ShellExec, then waits for the started program (or opener) to end.
bool ShellExecAndWait(std::string_view fileName, std::string_view parameters, std::string_view verb,
                      int cmdShow = 1, const TCancelToken* cancel = nullptr);
// Runs fileName with parameters (split into arguments) and waits for its
// exit code; verb is not used. True when it ran to its end.
bool ShellExecAndWaitWithExitCode(std::string_view fileName, std::string_view parameters, std::string_view verb,
                                  int cmdShow, uint32_t& exitCode, const TCancelToken* cancel = nullptr);

// What a registered command line makes of a document: the program (empty:
// open the document itself with the desktop opener) and its arguments. The
// placeholder arguments (holding "%") are dropped and the document comes
// after the other arguments.
struct TCommandLineCall {
    std::string Program;
    std::vector<std::string> Args;
};
TCommandLineCall BuildCommandLineCall(std::string_view fileName, std::string_view commandLine);
// Runs BuildCommandLineCall's result; when nothing can open the document
// (31), offers ShowOpenWithDialog. Returns the shell-style result.
int ExecuteCommandLine(std::string_view fileName, std::string_view commandLine, std::string_view verb);

// Lets the user choose a program for a document. Without a handler
// (SetOpenWithHandler) it does nothing and returns false.
bool ShowOpenWithDialog(std::string_view fileName);
void SetOpenWithHandler(std::function<bool(const std::string& fileName)> handler);

// The shell-style result for an errno of a failed start.
int ShellResultFromErrno(int error);
inline constexpr int kShellOk = 33;

}  // namespace kx
