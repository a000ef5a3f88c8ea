/*
 * Starts a proxy as a child process on a free loopback port and hands it out once that process
 * listens there. Both factories find their program, take a port, build the arguments and leave the
 * rest to StartAndWait, which polls until the port is open, the child has ended or 15 seconds have
 * passed. When it fails, the half-started object is destroyed, and its destructor stops a child
 * that still runs.
 */
#include "support/socks_proxy.h"

#include "support/listening_port.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace kx::test {
namespace {

std::string FindProgram(std::initializer_list<const char*> candidates) {
    for (const char* path : candidates)
        if (access(path, X_OK) == 0) return path;
    return {};
}

// Runs a program to its end with stdin from a file; true on exit code 0.
bool Run(std::vector<std::string> argv, const std::filesystem::path& input = {}) {
    TProcessStart start;
    start.Argv = std::move(argv);
    int fd = -1;
    if (!input.empty()) {
        fd = open(input.c_str(), O_RDONLY);
        start.StdHandle = fd;
    }
    TChildProcess child;
    const bool started = child.Start(start) == 0;
    // Closed after Start on either outcome, so that a failed start leaves no descriptor open
    // either.
    if (fd >= 0) close(fd);
    return started && child.Wait() && child.ExitCode() == 0;
}

}  // namespace

SocksProxy::~SocksProxy() {
    // A child that has already ended is only collected, since its pid must not be signalled any
    // more. One still running gets SIGTERM, and the Wait after it keeps it from staying behind as
    // a zombie.
    if (process_.Started() && !process_.TryReap()) {
        kill(process_.Pid(), SIGTERM);
        process_.Wait();
    }
}

bool SocksProxy::StartAndWait(const TProcessStart& start, std::string& error) {
    const int rc = process_.Start(start);
    if (rc != 0) {
        error = "cannot start " + start.Argv[0] + ": errno " + std::to_string(rc);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // Asked for this pid as well as the port: another program could take the port between
    // FreeLoopbackPort and the start, and it must not pass for the proxy.
    while (!ProcessListensOn(process_.Pid(), static_cast<uint16_t>(port_))) {
        // A child that has ended will not listen any more, so its exit code and log are reported
        // at once instead of after the deadline.
        if (process_.TryReap()) {
            error = start.Argv[0] + " ended with " + std::to_string(process_.ExitCode()) + "\n" + Log();
            return false;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            error = start.Argv[0] + " does not listen\n" + Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));  // polling its port, with a deadline
    }
    return true;
}

std::string SocksProxy::Log() const {
    const auto file = dir_ / "proxy.log";
    // A proxy that fails early may not have made its log yet, and ReadFile throws on a missing
    // file.
    return std::filesystem::exists(file) ? ReadFile(file) : std::string();
}

std::unique_ptr<SocksProxy> SocksProxy::StartDante(const std::string& socksMethod, std::string& error) {
    const std::string danted = FindProgram({"/usr/sbin/danted", "/usr/bin/danted"});
    if (danted.empty()) {
        error = "danted is not installed (Debian package dante-server)";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here.
    std::unique_ptr<SocksProxy> proxy(new SocksProxy);
    proxy->port_ = FreeLoopbackPort();
    const bool root = geteuid() == 0;
    std::string conf = "logoutput: " + (proxy->dir_ / "proxy.log").string() + "\n" +
                       "internal: 127.0.0.1 port = " + proxy->PortText() + "\n" +
                       "external: 127.0.0.1\n"
                       "clientmethod: none\n"
                       "socksmethod: " + socksMethod + "\n";
    // Only root can switch to another account, so these lines are left out for an ordinary user.
    if (root) conf += "user.privileged: root\nuser.unprivileged: nobody\n";
    conf +=
        "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0\n log: error connect disconnect }\n"
        "socks pass { from: 127.0.0.0/8 to: 0.0.0.0/0\n protocol: tcp\n log: error connect disconnect }\n";
    WriteFile(proxy->dir_ / "danted.conf", conf);
    TProcessStart start;
    // Without -D danted stays in the foreground, so the child's pid is the one StartAndWait checks
    // and the destructor signals.
    start.Argv = {danted, "-f", (proxy->dir_ / "danted.conf").string(), "-N", "1", "-p",
                  (proxy->dir_ / "danted.pid").string()};
    if (!proxy->StartAndWait(start, error)) return nullptr;
    return proxy;
}

std::unique_ptr<SocksProxy> SocksProxy::StartSocks4A(std::string& error) {
    const std::string perl = FindProgram({"/usr/bin/perl"});
    const std::string script = std::string(KX_SOURCE_DIR) + "/tests/support/socks4a_relay.pl";
    // The one-word Perl program does nothing but load the module, so its exit code tells whether
    // the module is installed.
    if (perl.empty() || !Run({perl, "-MIO::Socket::Socks", "-e", "1"})) {
        error = "Perl with IO::Socket::Socks is not installed (Debian package libio-socket-socks-perl)";
        return nullptr;
    }
    std::unique_ptr<SocksProxy> proxy(new SocksProxy);
    proxy->port_ = FreeLoopbackPort();
    TProcessStart start;
    start.Argv = {perl, script, proxy->PortText(), (proxy->dir_ / "proxy.log").string()};
    if (!proxy->StartAndWait(start, error)) return nullptr;
    return proxy;
}

bool EnsureSocksTestUser(const std::string& user, const std::string& password, std::string& reason) {
    if (geteuid() != 0) {
        reason = "not running as root: no system account can be made for the proxy's user/password method";
        return false;
    }
    if (!Run({"id", "-u", user})) {
        // A test running in parallel may make the account between the first id and useradd.
        // useradd then fails although the user exists, which the second id finds out.
        if (!Run({"useradd", "--no-create-home", "--shell", "/usr/sbin/nologin", user}) && !Run({"id", "-u", user})) {
            reason = "useradd failed";
            return false;
        }
    }
    TempDir dir;
    // chpasswd reads "user:password" lines from its stdin, so the password does not appear among
    // the process arguments.
    WriteFile(dir / "pw", user + ":" + password + "\n");
    // Tests running at the same time may hold the account files' lock.
    for (int attempt = 0; attempt < 20; ++attempt) {
        // The password is set on every call, for an account that was already there too. Twenty
        // tries with 50 ms between them give about a second for the lock to come free.
        if (Run({"chpasswd"}, dir / "pw")) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    reason = "chpasswd failed";
    return false;
}

}  // namespace kx::test
