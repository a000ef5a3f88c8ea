#include "common/files/process_utils.h"

#include <algorithm>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "common/text/str_utils.h"

extern char** environ;

namespace kx {

namespace {

ProcessWaitHook& WaitHook() {
    static ProcessWaitHook hook;
    return hook;
}

std::function<bool(const std::string&)>& OpenWithHandler() {
    static std::function<bool(const std::string&)> handler;
    return handler;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// A path to an executable file, or a bare name of one found in PATH.
bool IsProgram(const std::string& name) {
    if (name.empty()) return false;
    if (name.find('/') != std::string::npos) return IsExecutableFile(name);
    const char* path = std::getenv("PATH");
    if (!path) return false;
    for (const std::string& dir : SplitStr(path, ":", false))
        if (IsExecutableFile(IncludeTrailingSlash(dir) + name)) return true;
    return false;
}

// "scheme:" of two or more letters: a link, not a local path ("C:" is a
// drive of a stored Windows path, which the opener cannot handle either).
bool IsLink(std::string_view text) {
    const size_t colon = text.find(':');
    if (colon == std::string_view::npos || colon < 2) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = text[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!ok) return false;
    }
    return true;
}

std::string DesktopOpener() {
    const char* opener = std::getenv("KX_DESKTOP_OPEN");
    return opener && *opener ? std::string(opener) : std::string("xdg-open");
}

// Result of a missing document: file not found when its folder exists.
int MissingDocumentResult(const std::string& path, std::string_view directory) {
    std::filesystem::path p(path);
    if (p.is_relative() && !directory.empty()) p = std::filesystem::path(std::string(directory)) / p;
    std::error_code ec;
    const std::filesystem::path parent = p.parent_path();
    return parent.empty() || std::filesystem::is_directory(parent, ec) ? 2 : 3;
}

int StartForShell(const TProcessStart& start, TChildProcess& child, bool opener) {
    const int error = child.Start(start);
    if (error == 0) return kShellOk;
    // No opener program: nothing on this desktop can open the document.
    if (opener && error == ENOENT) return 31;
    return ShellResultFromErrno(error);
}

}  // namespace

// ---- TCancelToken ----

TCancelToken::TCancelToken() : fd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (fd_ < 0) throw EKxError("eventfd failed");
}

TCancelToken::~TCancelToken() { close(fd_); }

void TCancelToken::Cancel() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = write(fd_, &one, sizeof one);
}

bool TCancelToken::IsCancelled() const {
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// ---- TChildProcess ----

TChildProcess::~TChildProcess() { release(); }

TChildProcess::TChildProcess(TChildProcess&& other) noexcept
    : pid_(other.pid_), pidfd_(other.pidfd_), ended_(other.ended_), exitCode_(other.exitCode_) {
    other.pid_ = -1;
    other.pidfd_ = -1;
}

TChildProcess& TChildProcess::operator=(TChildProcess&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        pidfd_ = other.pidfd_;
        ended_ = other.ended_;
        exitCode_ = other.exitCode_;
        other.pid_ = -1;
        other.pidfd_ = -1;
    }
    return *this;
}

void TChildProcess::release() {
    if (pid_ > 0 && !ended_ && !TryReap()) {
        const pid_t pid = pid_;
        std::thread([pid] {
            int status = 0;
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    }
    if (pidfd_ >= 0) close(pidfd_);
    pid_ = -1;
    pidfd_ = -1;
}

int TChildProcess::Start(const TProcessStart& start) {
    release();
    ended_ = false;
    exitCode_ = 0;
    if (start.Argv.empty() || start.Argv[0].empty()) return EINVAL;

    std::vector<char*> argv;
    for (const std::string& a : start.Argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!start.CurrentDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, start.CurrentDir.c_str());
    if (start.StdHandle >= 0)
        for (int target = 0; target < 3; ++target)
            posix_spawn_file_actions_adddup2(&actions, start.StdHandle, target);

    // The child starts with no blocked signals and default handlers, whatever
    // this process has set up for itself.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t empty, all;
    sigemptyset(&empty);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &empty);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<std::string> entries;
    std::vector<char*> envp;
    char** env = environ;
    if (!start.Environment.empty()) {
        for (char** e = environ; *e; ++e) {
            const std::string_view entry(*e);
            const bool replaced = std::any_of(start.Environment.begin(), start.Environment.end(), [&](const std::string& own) {
                const size_t eq = own.find('=');
                return entry.substr(0, entry.find('=') + 1) == std::string_view(own).substr(0, eq + 1);
            });
            if (!replaced) entries.emplace_back(entry);
        }
        entries.insert(entries.end(), start.Environment.begin(), start.Environment.end());
        for (std::string& entry : entries) envp.push_back(entry.data());
        envp.push_back(nullptr);
        env = envp.data();
    }
    pid_t pid = -1;
    const int error = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), env);
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return error;
    pid_ = pid;
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
    return 0;
}

void TChildProcess::reap(int status) {
    ended_ = true;
    if (WIFEXITED(status))
        exitCode_ = static_cast<uint32_t>(WEXITSTATUS(status));
    else if (WIFSIGNALED(status))
        exitCode_ = 128u + static_cast<uint32_t>(WTERMSIG(status));
}

bool TChildProcess::TryReap() {
    if (pid_ <= 0) return false;
    if (ended_) return true;
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r != pid_) return false;
    reap(status);
    return true;
}

bool TChildProcess::Wait(const TCancelToken* cancel) {
    if (pid_ <= 0) return false;
    if (ended_) return true;
    if (pidfd_ >= 0) {
        for (;;) {
            pollfd fds[2] = {{pidfd_, POLLIN, 0}, {cancel ? cancel->Fd() : -1, POLLIN, 0}};
            const int n = poll(fds, cancel ? 2 : 1, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            if (fds[0].revents) break;
            if (cancel && fds[1].revents) return false;
        }
    } else if (cancel && cancel->IsCancelled()) {
        return false;
    }
    int status = 0;
    pid_t r;
    while ((r = waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
    }
    if (r != pid_) return false;
    reap(status);
    return true;
}

// ---- waiting ----

void SetProcessWaitHook(ProcessWaitHook hook) { WaitHook() = std::move(hook); }

bool WaitForProcess(TChildProcess& child, const TCancelToken* cancel) {
    if (WaitHook()) return WaitHook()(child, cancel);
    return child.Wait(cancel);
}

// ---- command lines ----

std::vector<std::string> SplitCommandLine(std::string_view commandLine) {
    std::vector<std::string> tokens;
    const int count = CmdLineParamCount(commandLine);
    if (CmdLineParamStr(commandLine, 0).empty()) return tokens;
    for (int i = 0; i <= count; ++i) tokens.push_back(CmdLineParamStr(commandLine, i));
    return tokens;
}

std::string ExpandEnvironmentStrings(std::string_view text) {
    std::string out;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t open = text.find('%', pos);
        const size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
        if (close == std::string_view::npos) break;
        const std::string name(text.substr(open + 1, close - open - 1));
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        out.append(text.substr(pos, open - pos));
        if (value) {
            out += value;
            pos = close + 1;
        } else {
            // Not a variable: keep the first "%" and look again from the second.
            out += '%';
            pos = open + 1;
        }
    }
    out.append(text.substr(pos));
    return out;
}

uint32_t WinExecAndWait32(std::string_view commandLine, int stdHandle, uint32_t& exitCode,
                          std::string_view currentDir, const TCancelToken* cancel) {
    exitCode = 0;
    TProcessStart start{SplitCommandLine(commandLine), std::string(currentDir), stdHandle, {}};
    TChildProcess child;
    if (const int error = child.Start(start)) return static_cast<uint32_t>(error);
    if (!WaitForProcess(child, cancel)) return ECANCELED;
    exitCode = child.ExitCode();
    return 0;
}

int ShellResultFromErrno(int error) {
    switch (error) {
        case ENOENT: return 2;
        case ENOTDIR: return 3;
        case EACCES:
        case EPERM: return 5;
        case ENOMEM:
        case EAGAIN: return 8;
        case ENOEXEC: return 11;
        case ETXTBSY: return 26;
        default: return 1;
    }
}

int ShellExecuteChild(std::string_view verb, std::string_view fileName, std::string_view parameters,
                      std::string_view directory, TChildProcess& child) {
    const std::string file = ExpandEnvironmentStrings(fileName);
    if (file.empty()) return 2;
    if (IsProgram(file)) {
        TProcessStart start;
        start.Argv.push_back(file);
        for (std::string& a : SplitCommandLine(parameters)) start.Argv.push_back(std::move(a));
        start.CurrentDir = std::string(directory);
        return StartForShell(start, child, false);
    }
    if (!IsLink(file)) {
        std::filesystem::path p(file);
        if (p.is_relative() && !directory.empty()) p = std::filesystem::path(std::string(directory)) / p;
        std::error_code ec;
        if (!std::filesystem::exists(p, ec)) return MissingDocumentResult(file, directory);
    }
    TProcessStart start{{DesktopOpener(), file}, std::string(directory), -1, {}};
    return StartForShell(start, child, true);
}

int ShellExecute(std::string_view verb, std::string_view fileName, std::string_view parameters,
                 std::string_view directory) {
    TChildProcess child;
    return ShellExecuteChild(verb, fileName, parameters, directory, child);
}

bool ShellExec(std::string_view fileName, std::string_view parameters, std::string_view verb, int) {
    return ShellExecute(verb, fileName, parameters) > 32;
}

bool ShellExecAndWait(std::string_view fileName, std::string_view parameters, std::string_view verb, int,
                      const TCancelToken* cancel) {
    TChildProcess child;
    if (ShellExecuteChild(verb, fileName, parameters, {}, child) <= 32) return false;
    WaitForProcess(child, cancel);
    return true;
}

bool ShellExecAndWaitWithExitCode(std::string_view fileName, std::string_view parameters, std::string_view,
                                  int, uint32_t& exitCode, const TCancelToken* cancel) {
    exitCode = 0;
    TProcessStart start;
    start.Argv.emplace_back(fileName);
    for (std::string& a : SplitCommandLine(parameters)) start.Argv.push_back(std::move(a));
    TChildProcess child;
    if (child.Start(start) != 0) return false;
    if (!WaitForProcess(child, cancel)) return false;
    exitCode = child.ExitCode();
    return true;
}

TCommandLineCall BuildCommandLineCall(std::string_view fileName, std::string_view commandLine) {
    TCommandLineCall call;
    const std::vector<std::string> tokens = SplitCommandLine(commandLine);
    if (tokens.empty()) return call;
    call.Program = tokens[0];
    for (size_t i = 1; i < tokens.size(); ++i)
        if (tokens[i].find('%') == std::string::npos) call.Args.push_back(tokens[i]);
    call.Args.emplace_back(fileName);
    return call;
}

int ExecuteCommandLine(std::string_view fileName, std::string_view commandLine, std::string_view verb) {
    const TCommandLineCall call = BuildCommandLineCall(fileName, commandLine);
    int result;
    if (call.Program.empty()) {
        result = ShellExecute(verb, fileName, {});
    } else {
        TProcessStart start;
        start.Argv.push_back(call.Program);
        start.Argv.insert(start.Argv.end(), call.Args.begin(), call.Args.end());
        TChildProcess child;
        const int error = child.Start(start);
        result = error == 0 ? kShellOk : ShellResultFromErrno(error);
    }
    if (result == 31 && ShowOpenWithDialog(fileName)) result = kShellOk;
    return result;
}

bool ShowOpenWithDialog(std::string_view fileName) {
    return OpenWithHandler() ? OpenWithHandler()(std::string(fileName)) : false;
}

void SetOpenWithHandler(std::function<bool(const std::string& fileName)> handler) {
    OpenWithHandler() = std::move(handler);
}

}  // namespace kx
