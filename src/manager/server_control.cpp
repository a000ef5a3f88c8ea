#include "manager/server_control.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "common/files/atomic_file.h"
#include "common/files/folders.h"
#include "common/files/process_utils.h"
#include "common/protocol/server_pid_file.h"
#include "common/protocol/service_control.h"
#include "common/text/str_utils.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

// Forks twice so that the program runs in its own session as a child of
// init; the exec's errno comes back through a close-on-exec pipe.
int SpawnDetached(const std::vector<std::string>& argv) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return errno;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t first = ::fork();
    if (first < 0) {
        const int error = errno;
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return error;
    }
    if (first == 0) {
        ::setsid();
        const pid_t second = ::fork();
        if (second != 0) ::_exit(second < 0 ? 1 : 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::execv(args[0], args.data());
        const int error = errno;
        (void)!::write(pipeFds[1], &error, sizeof error);
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    int status = 0;
    while (::waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got = 0;
    do {
        got = ::read(pipeFds[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    ::close(pipeFds[0]);
    return got == sizeof error ? error : 0;
}

std::string QuotedExecWord(std::string_view word) {
    std::string out = "\"";
    for (char c : word) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace

std::string ServerProgramPath() { return GetProgramsFolder() + std::string(kServerProgramName); }

bool IsServerRunning() { return RunningServerPid().has_value() || IsServiceRunning(kServerServiceName); }

int StartDetached(const std::vector<std::string>& argv) { return SpawnDetached(argv); }

int StartServerProgram() { return SpawnDetached({ServerProgramPath()}); }

bool StopServer() {
    if (const auto pid = RunningServerPid()) return ::kill(*pid, SIGTERM) == 0;
    if (IsServiceRunning(kServerServiceName)) {
        StopService(kServerServiceName);
        return true;
    }
    return false;
}

bool InstallServerService(int timeoutMs, int& errorCode) {
    TChildProcess child;
    errorCode = child.Start(TProcessStart{.Argv = {ServerProgramPath(), "/INSTALL", "/SILENT"}});
    if (errorCode != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!child.TryReap()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        if (child.WaitFd() >= 0) {
            pollfd p{child.WaitFd(), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>(left.count()));
        } else {
            ::poll(nullptr, 0, 50);
        }
    }
    return ServiceExists(kServerServiceName);
}

std::string AutostartFileName() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base = config && *config ? std::string(config) : std::string(std::getenv("HOME") ? std::getenv("HOME") : "") + "/.config";
    return IncludeTrailingSlash(base) + "autostart/KxServer4.desktop";
}

void SetProgramAutostart(bool on) {
    const std::string file = AutostartFileName();
    std::error_code ec;
    if (!on) {
        fs::remove(file, ec);
        return;
    }
    // The server started at login uses this manager's program folder.
    std::string exec;
    if (const char* dir = std::getenv("KX_PROGRAM_DIR"); dir && *dir)
        exec = "env " + QuotedExecWord(std::string("KX_PROGRAM_DIR=") + dir) + " ";
    exec += QuotedExecWord(ServerProgramPath());
    fs::create_directories(fs::path(file).parent_path(), ec);
    try {
        WriteFileAtomic(file, "[Desktop Entry]\nType=Application\nName=Kartex4 - Server\nExec=" + exec +
                                  "\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
    } catch (const std::exception&) {
        // Like the registry value it stands for, a failed write is not reported.
    }
}

bool ProgramAutostartExists() {
    std::error_code ec;
    return fs::is_regular_file(AutostartFileName(), ec);
}

}  // namespace kx::mngr
