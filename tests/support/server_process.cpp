/*
 * Runs the server program as a child process in a temporary folder and follows it from fork to
 * exit code. Start goes through Spawn, which picks the port, writes the settings and launches, and
 * then polls until a client is greeted. The kernel hands out an exit status only once, so the
 * waiting methods go through Running, which has it stored in exitCode_. Server objects also stand
 * in a process-wide set under a mutex, through which ReapEnded reaches them.
 */
#include "support/server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <stdexcept>

#include "support/language_files.h"
#include "support/line_client.h"
#include "support/listening_port.h"
#include "support/security_db_seed.h"

extern char** environ;

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gives -1 on a kernel without pidfds; WaitOnProcess then falls back to short polls.
int OpenPidFd(int pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

// Waits until the process can be reaped or the time is up (on its pidfd;
// without one, in short polls).
void WaitOnProcess(int pidfd, std::chrono::milliseconds wait) {
    // poll takes a negative timeout as no limit, so a deadline already past must end here.
    if (wait.count() <= 0) return;
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        ::poll(&p, 1, static_cast<int>(wait.count()));
    } else {
        ::poll(nullptr, 0, static_cast<int>(std::min<long>(wait.count(), 10)));
    }
}

std::vector<std::string> Environment(const fs::path& root, const TServerStart& start) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // KX_ settings of the test run itself must not reach the server.
        if (entry.rfind("KX_", 0) == 0 || entry.rfind("LC_ALL=", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("KX_PROGRAM_DIR=" + (root / "Bin").string());
    env.push_back("KX_USER_DIR=" + (root / "User").string());
    env.push_back("KX_COMMON_DIR=" + (root / "Common").string());
    env.push_back("LC_ALL=C");
    // An entry of the test replaces the one of the same name.
    for (const std::string& extra : start.Env) {
        // The '=' stays in the name, so A=1 replaces A=0 but leaves AB=0 alone.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(env, [&](const std::string& entry) { return entry.starts_with(name); });
        env.push_back(extra);
    }
    return env;
}

std::mutex& LiveMutex() {
    static std::mutex mutex;
    return mutex;
}

std::set<TServerProcess*>& Live() {
    static std::set<TServerProcess*> live;
    return live;
}

}  // namespace

TServerProcess::TServerProcess() {
    for (const char* dir : {"Bin", "User", "Common"}) fs::create_directories(temp_ / dir);
    std::lock_guard lock(LiveMutex());
    Live().insert(this);
}

void TServerProcess::ReapEnded() {
    // The lock stays held through the loop, so no server can finish its destructor while it is
    // being asked.
    std::lock_guard lock(LiveMutex());
    for (TServerProcess* server : Live()) server->Running();
}

TServerProcess::~TServerProcess() {
    {
        // Leaves the set before anything else is torn down, so ReapEnded cannot reach it any more.
        std::lock_guard lock(LiveMutex());
        Live().erase(this);
    }
    // Asked to stop first: a server killed while it attaches can leave the
    // engine's shared user mapping locked, and every later attachment on the
    // machine then waits for ever. Killed only when it does not stop.
    if (pid_ > 0 && !exitCode_ && Running()) {
        ::kill(pid_, SIGTERM);
        if (!WaitExit(kStopWait)) {
            ::kill(pid_, SIGKILL);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    if (pidfd_ >= 0) ::close(pidfd_);
}

fs::path TServerProcess::ProgramPath() { return fs::path(KX_BINARY_DIR) / "bin" / "KxSrv4"; }

std::string TServerProcess::ReadLog() const {
    std::error_code ec;
    return fs::exists(LogFile(), ec) ? ReadFile(LogFile()) : std::string();
}

void TServerProcess::WriteSettings(const TServerStart& start) {
    const fs::path ini = ProgramDir() / "ProductSrv.ini";
    if (!start.WriteSettings) {
        // A folder in the file's place is a test's unreadable settings file.
        if (!fs::is_directory(ini)) fs::remove(ini);
        return;
    }
    // KX_TEST_IO_THREADS runs every test server on that many I/O threads,
    // unless the test chose its own.
    std::string threads;
    if (const char* n = std::getenv("KX_TEST_IO_THREADS"); n && *n && start.ServerLines.find("IOThreads=") == std::string::npos)
        threads = "IOThreads=" + std::string(n) + "\n";
    // The thread line of the run comes before the test's lines. The extra newline closes a last
    // line that has none, so OtherSections starts on a fresh line.
    WriteFile(ini, "[Server]\nPort=" + std::to_string(port_) + "\nAddr=127.0.0.1\n" + threads + start.ServerLines + "\n" +
                       start.OtherSections);
}

void TServerProcess::Launch(const TServerStart& start) {
    if (start.CopyLanguages) {
        CopyLanguageFiles(temp_ / "Langs");
    }
    if (!start.NewAccounts) SeedSecurityDatabase(CommonDir());
    std::vector<std::string> args{ProgramPath().string()};
    args.insert(args.end(), start.Args.begin(), start.Args.end());
    const std::vector<std::string> env = Environment(Root(), start);
    // The pointers refer into args and env, which must stay unchanged until execve. All of it is
    // built before the fork, since the child of a threaded program may call only async-signal-safe
    // functions.
    std::vector<char*> argv, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    // Without the reset a second launch would look ended to Running at once.
    exitCode_.reset();
    if (pidfd_ >= 0) ::close(pidfd_);
    const pid_t parent = ::getpid();
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        // A test program that crashes takes its server with it: a server left
        // behind would keep the test's output open and hold up the whole run.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers only a parent that dies after the call; one that died before
        // shows as a changed parent id.
        if (::getppid() != parent) ::_exit(127);
        if (start.OpenFilesLimit) {
            rlimit limit{};
            ::getrlimit(RLIMIT_NOFILE, &limit);
            // The soft limit may not exceed the hard one: asking for 8192 under a hard limit of
            // 4096 gives 4096.
            limit.rlim_cur = std::min<rlim_t>(*start.OpenFilesLimit, limit.rlim_max);
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    pidfd_ = OpenPidFd(pid_);
}

void TServerProcess::Spawn(const TServerStart& start) {
    port_ = start.Port.value_or(static_cast<uint16_t>(FreeLoopbackPort()));
    WriteSettings(start);
    Launch(start);
}

bool TServerProcess::Start(const TServerStart& start, std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    // A free port may be taken by someone else before the server binds it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        Spawn(start);
        if (WaitForGreeting(deadline)) return true;
        // Another attempt makes sense only when the server has ended, the port was free to choose
        // and the log names a port in use.
        if (Running() || start.Port || ReadLog().find("in use") == std::string::npos) return false;
        std::error_code ec;
        // The old log would make the next attempt's failure look like a taken port too.
        fs::remove(LogFile(), ec);
    }
    return false;
}

bool TServerProcess::WaitForGreeting(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        // Asks for this process on the port, so that a stranger listening there is not taken for
        // the server.
        if (ProcessListensOn(pid_, port_)) {
            TLineClient client;
            const auto line =
                client.Connect(port_)
                    ? client.ReadLine(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()))
                    : std::nullopt;
            if (line && line->rfind("connected ", 0) == 0) {
                banner_ = line->substr(10);
                return true;
            }
            error_ = "no greeting, got: " + line.value_or("(nothing)");
            return false;
        }
        if (!Running()) {
            error_ = "KxSrv4 ended with " + std::to_string(*exitCode_) + "; log:\n" + ReadLog();
            return false;
        }
        WaitOnProcess(pidfd_, std::chrono::milliseconds(20));
    }
    error_ = "KxSrv4 did not greet in time; log:\n" + ReadLog();
    return false;
}

void TServerProcess::Reap(int status) {
    // An end by SIGKILL, signal 9, becomes 137.
    if (WIFEXITED(status)) exitCode_ = WEXITSTATUS(status);
    else if (WIFSIGNALED(status)) exitCode_ = 128 + WTERMSIG(status);
    else exitCode_ = -1;
}

bool TServerProcess::Running() {
    // After the reaping the kernel may reuse the pid, so a stored exit code must rule out another
    // waitpid.
    if (pid_ <= 0 || exitCode_) return false;
    int status = 0;
    const int r = ::waitpid(pid_, &status, WNOHANG);
    if (r == pid_) Reap(status);
    return !exitCode_;
}

std::optional<int> TServerProcess::WaitExit(std::chrono::milliseconds wait) {
    const auto deadline = Clock::now() + wait;
    // WaitOnProcess may return early, hence the loop. Running is asked before the clock, so a wait
    // of 0 still catches an ended server.
    while (Running()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return std::nullopt;
        WaitOnProcess(pidfd_, left);
    }
    return exitCode_;
}

int TServerProcess::Stop(int signal, std::chrono::milliseconds wait) {
    if (Running()) ::kill(pid_, signal);
    return WaitExit(wait).value_or(-1);
}

int TServerProcess::RunToEnd(const TServerStart& start, std::chrono::milliseconds wait) {
    Spawn(start);
    // After a timeout the server is still running, and the destructor stops it.
    return WaitExit(wait).value_or(-1);
}

}  // namespace kx::test
