#pragma once
// A fresh embedded Firebird database (WIN1250) in a temporary folder, and
// isql-fb runs against it for checks. isql-fb runs with the same Firebird
// environment as the code under test (kx::PrepareEmbeddedFirebird); plain
// selects and scripts of row writes go through the engine in the test's own
// process the same way (support/engine_query.h).
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kx::test {

struct ProcessResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr together
};

// Runs a program (searched in PATH) with arguments, without a shell.
ProcessResult RunProcess(const std::vector<std::string>& argv);
// The same with NAME=value entries that replace or add to the environment.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env);
// The same, killed after limit (0: no limit) with exit code -1 and a line
// that says so.
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                         std::chrono::seconds limit);
// Runs a Firebird tool (isql-fb, gbak) with a UTF-8 locale: the tools take
// file names in the locale's character set, and a test's environment may
// give none.
ProcessResult RunFirebirdTool(const std::vector<std::string>& argv);

// One row of isql-fb output in list mode: column name -> value text.
// The selectable procedure by which a 4.x database tells its version and kind
// (an isql script piece, ending with its own "set term ;^").
std::string DbVersionProcedure(const std::string& version = "4.0.0.6", const std::string& type = "DATA");

using IsqlRow = std::map<std::string, std::string>;

// Switches the database file's synchronous writes on or off (gfix -write);
// std::runtime_error with the tool's output when that fails. The test
// templates do without them: a test's database outlives no power cut, and
// each of its commits would otherwise wait for the disk.
void SetForcedWrites(const std::string& database, bool on);
// Sweeps the database (gfix -sweep) while no other program holds it: the old
// record versions a setup left are gone before a server and a test's own
// connections share the file. Their readers would otherwise collect them
// from two processes at once, and the engine can then leave a reader of the
// other process waiting for ever on a page lock the server never gives up.
void SweepDatabase(const std::string& database);

// Runs the isql-fb script (UTF-8, "set bail on" in front) from a file in dir
// with the login and database arguments; its output, or std::runtime_error
// with the script and the output when a statement failed.
std::string RunIsqlScript(const std::filesystem::path& dir, const std::string& script,
                          const std::vector<std::string>& loginArgs);
// The rows of isql-fb's output in list mode ("set list on").
std::vector<IsqlRow> ParseIsqlList(const std::string& output);

class FbTestDb {
public:
    // Creates <dir>/<name> with the WIN1250 default character set.
    explicit FbTestDb(const TempDir& dir, const std::string& name = "test.fdb");
    // Checks on a database that exists already (an installer-made one, one a
    // server holds open): nothing is created; isql's files go beside it.
    struct ExistingFile {};
    FbTestDb(ExistingFile, const std::filesystem::path& file);

    const std::string& Path() const { return path_; }
    const std::string& User() const { return user_; }
    const std::string& Password() const { return password_; }
    // Connect string of the database for TIBDatabase/TDBLIBRARY:
    // "DATABASE_NAME=...;user_name=...;password=...;lc_ctype=WIN1250;"
    std::string ConnectString() const;
    // The lines a TIBDatabase takes as Params.
    std::vector<std::string> Params() const;

    // Runs an isql-fb script (UTF-8) against the database; raises
    // std::runtime_error with isql's output when a statement failed.
    std::string Run(const std::string& script) const;
    // Runs one SELECT in isql-fb's list mode and returns its rows
    // (values as isql-fb prints them, trailing blanks removed).
    std::vector<IsqlRow> Query(const std::string& select) const;

private:
    std::string EmptyDatabaseTemplate() const;
    std::string RunIsql(const std::string& script, bool withDatabase) const;

    std::filesystem::path dir_;
    std::string path_;
    std::string user_ = "SYSDBA";
    std::string password_ = "masterkey";
};

}  // namespace kx::test
