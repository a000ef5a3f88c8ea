/*
 * Builds a private Firebird root in a temporary folder, then starts, watches and ends one server
 * process on it. The constructor picks the port and password, writes the configuration and makes
 * the security database; Start then launches the process and waits for its listening socket.
 * Running both tests and reaps the child, so pid_ falls back to -1 once it has ended, and Start,
 * Listen and Stop decide by that.
 */
#include "support/firebird_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <random>
#include <stdexcept>

#include "common/protocol/firebird_root.h"
#include "support/listening_port.h"

extern char** environ;

namespace kx::test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char kServerProgram[] = "/usr/sbin/firebird";

// The alphabet holds only lower-case letters and digits, so the result can stand between SQL
// quotes without escaping. The array has 37 elements with its closing zero; the modulus of 36
// keeps that zero out.
std::string RandomPassword() {
    std::random_device random;
    const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    for (int i = 0; i < 16; ++i) out += digits[random() % (sizeof digits - 1)];
    return out;
}


// The environment of the server and of the embedded tools that prepare its
// root: FIREBIRD names the root, the lock files stay inside it.
std::vector<std::string> RootEnvironment(const fs::path& root) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Firebird settings of the calling environment are dropped, so that they neither lead the
        // server or the tools away from this root nor duplicate the entries added below.
        if (entry.rfind("FIREBIRD", 0) == 0 || entry.rfind("ISC_", 0) == 0) continue;
        env.push_back(entry);
    }
    env.push_back("FIREBIRD=" + root.string());
    env.push_back("FIREBIRD_LOCK=" + (root / "lock").string());
    env.push_back("FIREBIRD_TMP=" + (root / "tmp").string());
    env.push_back("LC_ALL=C.UTF-8");
    return env;
}

}  // namespace

TFirebirdServer::TFirebirdServer() : root_(temp_ / "root"), password_(RandomPassword()) {
    // Config() reads port_, so the port has to be chosen before the root is built.
    port_ = static_cast<uint16_t>(FreeLoopbackPort());
    for (const fs::path& dir : {root_, root_ / "lock", root_ / "tmp", DataDir()}) fs::create_directories(dir);
    BuildFirebirdRoot(root_, FindFirebirdSystemRoot(), Config());
    // The security database and its SYSDBA, through the embedded engine of
    // the root before the server holds the file.
    const fs::path script = temp_ / "security.sql";
    WriteFile(script, "create database '" + (root_ / "security3.fdb").string() + "';\ncreate user " + user_ +
                          " password '" + password_ + "';\ncommit;\n");
    std::vector<std::string> env = RootEnvironment(root_);
    const ProcessResult made = RunProcess({"isql-fb", "-q", "-user", user_, "-i", script.string()}, env);
    // A failed statement can leave isql-fb with exit code 0, so the output is searched for an
    // SQLSTATE too.
    if (made.exitCode != 0 || made.output.find("SQLSTATE") != std::string::npos)
        throw std::runtime_error("cannot make the private server's security database: " + made.output);
}

TFirebirdServer::~TFirebirdServer() { Stop(); }

std::string TFirebirdServer::Config() const {
    return FirebirdConfigWith(FindFirebirdSystemRoot(),
                              "ServerMode = Super\n"
                              "RemoteServicePort = " + std::to_string(port_) + "\n"
                              "RemoteBindAddress = 127.0.0.1\n"
                              "SecurityDatabase = $(root)/security3.fdb\n",
                              {"ServerMode", "RemoteServicePort", "RemoteBindAddress", "SecurityDatabase"});
}

std::string TFirebirdServer::Prefix() const { return "localhost/" + std::to_string(port_) + ":"; }

std::string TFirebirdServer::DatabaseText(const fs::path& file) const { return Prefix() + file.string(); }

void TFirebirdServer::Launch() {
    std::vector<std::string> env = RootEnvironment(root_);
    std::vector<char*> envp;
    // envp only points into the strings of env, so env must stay unchanged until posix_spawn has
    // returned.
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string program = kServerProgram;
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (temp_ / "server.out").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    // Comes after descriptor 1 was opened on the log, so that both output streams end up in
    // server.out, which Listen quotes when the server ends early.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    pid_ = rc == 0 ? pid : -1;
    if (rc != 0) error_ = std::string("cannot start ") + kServerProgram;
}

bool TFirebirdServer::Running() {
    if (pid_ < 0) return false;
    int status = 0;
    // With WNOHANG the call gives 0 while the child lives and its pid once it has ended. Reaping
    // frees the pid for reuse, so pid_ is cleared at once and no later signal can hit a stranger.
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool TFirebirdServer::Start(std::chrono::milliseconds wait) {
    if (Running()) return true;
    const auto deadline = Clock::now() + wait;
    // A free port may be taken by someone else before the first start binds
    // it; a later start keeps the port that database texts name by now.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (Listen(deadline)) {
            started_ = true;
            return true;
        }
        // Only a server that ended before its first success gets another port, written to
        // firebird.conf before the next launch. One that still runs has used up the deadline,
        // which the attempts share.
        if (started_ || Running()) return false;
        port_ = static_cast<uint16_t>(FreeLoopbackPort());
        WriteFile(root_ / "firebird.conf", Config());
    }
    return false;
}

bool TFirebirdServer::Listen(Clock::time_point deadline) {
    error_.clear();
    Launch();
    while (Running()) {
        if (ProcessListensOn(pid_, port_)) return true;
        if (Clock::now() >= deadline) {
            error_ = "the Firebird server did not listen on port " + std::to_string(port_) + " in time";
            return false;
        }
        ::poll(nullptr, 0, 20);
    }
    // Launch has already set error_ when the process could not be spawned; pid_ is then -1 and the
    // loop above did not run.
    if (error_.empty()) error_ = "the Firebird server ended: " + ReadFile(temp_ / "server.out");
    return false;
}

bool TFirebirdServer::Stop() {
    if (!Running()) return true;
    ::kill(pid_, SIGTERM);
    const auto deadline = Clock::now() + kStopGrace;
    while (Running() && Clock::now() < deadline) ::poll(nullptr, 0, 20);
    if (Running()) {
        // Gone all the same, as after a crash: the engine recovers its files at the next start.
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    return !Running();
}

std::string TFirebirdServer::Isql(const std::string& database, const std::string& script) const {
    return RunIsqlScript(temp_.path(), script, {"-u", user_, "-p", password_, database});
}

std::vector<IsqlRow> TFirebirdServer::Query(const std::string& database, const std::string& select) const {
    return ParseIsqlList(Isql(database, "set list on;\nset blob all;\n" + select + "\n"));
}

ProcessResult TFirebirdServer::Tool(std::vector<std::string> argv) const {
    // The login goes in behind the program name, so argv must not be empty: gbak -b x y becomes
    // gbak -user SYSDBA -password, the password, then -b x y.
    argv.insert(argv.begin() + 1, {"-user", user_, "-password", password_});
    return RunFirebirdTool(argv);
}

}  // namespace kx::test
