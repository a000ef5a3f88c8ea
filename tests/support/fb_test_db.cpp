/*
 * Gives tests a database copied from a template and runs SQL against it, in the test process where
 * possible and through isql-fb otherwise. Run and Query try engine_query first; when that
 * declines, RunIsql writes the script to a file and RunIsqlScript starts the tool. Firebird tools
 * go through RunFirebirdTool to the longest RunProcess, which collects the output and applies the
 * time limit. Both ways of reading end in ParseIsqlList, so rows look the same whichever way
 * answered.
 */
#include "support/fb_test_db.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <sstream>
#include <stdexcept>

#include "common/protocol/embedded_firebird.h"
#include "support/engine_query.h"
#include "support/made_once.h"
#include "support/server_process.h"

extern char** environ;

namespace kx::test {

namespace {

// Makes an SQL literal by doubling the single quotes inside: O'Neil becomes 'O''Neil'.
std::string QuoteSql(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Removes blanks and carriage returns at the end only; blanks in front stay.
std::string Trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv) { return RunProcess(argv, {}); }

ProcessResult RunFirebirdTool(const std::vector<std::string>& argv) {
    // A tool stuck on the engine's shared locks fails its test instead of
    // holding the machine-wide accounts lock until the test's timeout.
    return RunProcess(argv, {"LC_ALL=C.UTF-8"}, std::chrono::seconds(240));
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
    return RunProcess(argv, env, std::chrono::seconds(0));
}

// Builds the environment, starts the program with its output on a pipe, reads until the pipe
// closes or the limit passes, then collects the exit status. Throws when the pipe or the program
// cannot be made; a program that ran and failed is reported through exitCode.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::chrono::seconds limit) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Compares names up to and including the '=', so LC_ALL=C.UTF-8 replaces LC_ALL but not a
        // longer name that starts the same way.
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& extra) {
            return entry.compare(0, extra.find('=') + 1, extra, 0, extra.find('=') + 1) == 0;
        });
        if (!replaced) entries.push_back(entry);
    }
    entries.insert(entries.end(), env.begin(), env.end());
    // The pointers lead into the strings of entries, so they are taken only once that vector is
    // complete; adding to it later could move them.
    std::vector<char*> envp;
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    TServerProcess::ReapEnded();
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Standard output and errors share the pipe, so messages arrive among the output in the order
    // they were written.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // With an empty standard input a tool that asks for something gets the end of the file instead
    // of waiting.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its writing end, or the read below would never see the end of the
    // output.
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }
    ProcessResult result;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool killed = false;
    char buf[4096];
    for (;;) {
        // -1 makes poll wait without a limit, as limit 0 asks.
        int wait = -1;
        if (limit.count() > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                    std::chrono::steady_clock::now());
            // The time left is taken from a fixed deadline, so output that keeps coming does not
            // extend it. It is held at 0 or more because a negative value would make poll wait for
            // ever.
            wait = static_cast<int>(std::max<int64_t>(0, left.count()));
        }
        pollfd readable{fds[0], POLLIN, 0};
        const int ready = poll(&readable, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        // Poll returns 0 only when the time ran out, which cannot happen with a wait of -1.
        if (ready == 0) {
            kill(pid, SIGKILL);
            killed = true;
            break;
        }
        const ssize_t n = read(fds[0], buf, sizeof buf);
        // 0 is the end of the output, when no writing end is open any more.
        if (n <= 0) break;
        result.output.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    // Needed after a kill as well, or the ended child would stay in the process table.
    waitpid(pid, &status, 0);
    // A program ended by a signal has no exit code and gives -1, the same as one killed here.
    result.exitCode = WIFEXITED(status) && !killed ? WEXITSTATUS(status) : -1;
    if (killed) result.output += "\n" + argv[0] + " ended after " + std::to_string(limit.count()) + " s\n";
    return result;
}

void SetForcedWrites(const std::string& database, bool on) {
    const ProcessResult r = RunFirebirdTool({"gfix", "-write", on ? "sync" : "async", "-user", "SYSDBA", database});
    if (r.exitCode != 0) throw std::runtime_error("gfix -write failed on " + database + ":\n" + r.output);
}

void SweepDatabase(const std::string& database) {
    const ProcessResult r = RunFirebirdTool({"gfix", "-sweep", "-user", "SYSDBA", database});
    if (r.exitCode != 0) throw std::runtime_error("gfix -sweep failed on " + database + ":\n" + r.output);
}

// The copy throws when the target exists already, so a name can be used once in a folder.
FbTestDb::FbTestDb(const TempDir& dir, const std::string& name)
    : dir_(dir.path()), path_((dir.path() / name).string()) {
    // Comes before the template is asked for, since making it runs isql-fb, which needs the same
    // Firebird environment.
    kx::PrepareEmbeddedFirebird();
    // Creating a database costs the engine seconds; copying an empty one made
    // once per build costs nothing. The copy is a database of its own.
    std::filesystem::copy_file(EmptyDatabaseTemplate(), path_);
}

FbTestDb::FbTestDb(ExistingFile, const std::filesystem::path& file)
    : dir_(file.parent_path()), path_(file.string()) {
    kx::PrepareEmbeddedFirebird();
}

std::string FbTestDb::EmptyDatabaseTemplate() const {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(KX_BINARY_DIR) / "test-templates";
    const fs::path file = folder / "empty-win1250-async.fdb";
    MakeOnce(file, [&] {
        TempDir scratch;
        const std::string tmp = (scratch / "empty.fdb").string();
        // Runs without login arguments, because the script itself creates the database and
        // connects to it.
        RunIsql("create database " + QuoteSql(tmp) + " user " + QuoteSql(user_) + " password " +
                    QuoteSql(password_) + " page_size 8192 default character set WIN1250;\n",
                false);
        // The setting is stored in the database file, so each copy of the template has it too.
        SetForcedWrites(tmp, false);
        // The file is first copied into the target's folder, since a rename is atomic only within
        // one file system and the scratch folder may be on another. Others therefore see the whole
        // template or none. The process number keeps the staged names of two processes apart.
        const fs::path staged = folder / ("empty-" + std::to_string(getpid()) + ".fdb");
        fs::copy_file(tmp, staged, fs::copy_options::overwrite_existing);
        std::error_code ec;
        fs::rename(staged, file, ec);
        if (ec) fs::remove(staged, ec);
    });
    return file.string();
}

// The terminator changes to ^ so that the semicolons in the body do not end the statement early,
// and changes back at the end. The values go into the literals as given and must fit varchar(31).
std::string DbVersionProcedure(const std::string& version, const std::string& type) {
    return "set term ^;\n"
           "create procedure DBVERSION returns (DBVERSION varchar(31), DBTYPE varchar(31),\n"
           "  DBPLATFORM varchar(31)) as begin\n"
           "  DBVERSION = '" + version + "'; DBTYPE = '" + type + "'; DBPLATFORM = 'Fb';\n"
           "  suspend;\nend^\nset term ;^\n";
}

std::string FbTestDb::ConnectString() const {
    std::string out;
    for (const auto& line : Params()) out += line + ";";
    return out;
}

std::vector<std::string> FbTestDb::Params() const {
    return {"DATABASE_NAME=" + path_, "user_name=" + user_, "password=" + password_,
            "lc_ctype=WIN1250"};
}

std::string RunIsqlScript(const std::filesystem::path& dir, const std::string& script,
                          const std::vector<std::string>& loginArgs) {
    // The process number and the counter together keep script names apart between processes and
    // threads that share a folder.
    static std::atomic<int> counter{0};
    std::filesystem::path file = dir / ("isql-" + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".sql");
    WriteFile(file, "set bail on;\n" + script);
    std::vector<std::string> argv = {"isql-fb", "-q", "-ch", "UTF8", "-i", file.string()};
    argv.insert(argv.end(), loginArgs.begin(), loginArgs.end());
    ProcessResult r = RunFirebirdTool(argv);
    // Removed before the result is judged, so a failed script leaves no file behind.
    std::filesystem::remove(file);
    // The exit code alone does not decide: error text in the output also counts as a failure. Data
    // that contains "SQLSTATE" would therefore raise the error as well.
    if (r.exitCode != 0 || r.output.find("Statement failed") != std::string::npos ||
        r.output.find("SQLSTATE") != std::string::npos)
        throw std::runtime_error("isql-fb failed:\n" + script + "\n" + r.output);
    return r.output;
}

// A blank line ends a row, and several in a row add no empty ones. The line "NAME      Anna  "
// becomes the entry NAME with "Anna". A null stays the text "<null>", and of two columns with the
// same name the last one is kept.
std::vector<IsqlRow> ParseIsqlList(const std::string& output) {
    std::vector<IsqlRow> rows;
    std::istringstream in(output);
    IsqlRow row;
    for (std::string line; std::getline(in, line);) {
        line = Trimmed(line);
        if (line.empty()) {
            if (!row.empty()) rows.push_back(std::move(row));
            row.clear();
            continue;
        }
        size_t gap = line.find(' ');
        std::string name = line.substr(0, gap);
        std::string value;
        // A name with nothing after it gets an empty value.
        if (gap != std::string::npos) {
            size_t start = line.find_first_not_of(' ', gap);
            if (start != std::string::npos) value = line.substr(start);
        }
        row[name] = value;
    }
    // The last row has no blank line after it.
    if (!row.empty()) rows.push_back(std::move(row));
    return rows;
}

std::string FbTestDb::RunIsql(const std::string& script, bool withDatabase) const {
    std::vector<std::string> login;
    if (withDatabase) login = {"-u", user_, "-p", password_, path_};
    return RunIsqlScript(dir_, script, login);
}

// Plain reads and writes go through the engine in this process; isql-fb runs
// the rest and whatever fails, so that its output and errors stay the same.
std::string FbTestDb::Run(const std::string& script) const {
    // True means the script is committed, so it must not run again. False means nothing was kept,
    // and isql-fb can run it from the start.
    if (RunDmlScript({path_, user_, password_}, script)) return "";
    return RunIsql(script, true);
}

std::vector<IsqlRow> FbTestDb::Query(const std::string& select) const {
    // An empty text is still an answer and gives no rows; only a missing one goes on to isql-fb.
    if (const auto listed = ListSelect({path_, user_, password_}, select)) return ParseIsqlList(*listed);
    return ParseIsqlList(RunIsql("set list on;\nset blob all;\n" + select + "\n", true));
}

}  // namespace kx::test
