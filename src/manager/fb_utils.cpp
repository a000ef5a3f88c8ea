/*
 * Runs the Firebird command line tools and turns each outcome into a TToolRun. The Gbak and Gfix
 * functions check their preconditions, build an argument list and pass it to RunTool, which starts
 * the process, waits for it and collects the output. Restoring adds a second stage: gbak writes a
 * new file, which replaces the database only after a successful run and a fresh check that nobody
 * has it open. The path helpers find the tool folder and are also used to detect an installed
 * server.
 */
#include "manager/fb_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/process_utils.h"
#include "common/protocol/embedded_firebird.h"
#include "common/text/str_utils.h"
#include "manager/database_in_use.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string NotFound(const char* tool) { return Quoted(tool) + " utility not found"; }

// Runs the tool with the credentials in its environment; with capture its
// output goes through a file of the temporary folder, read and deleted.
TToolRun RunTool(const char* tool, const std::vector<std::string>& args, bool capture, const char* logName,
                 const std::string& user, const std::string& password) {
    TToolRun run;
    try {
        PrepareEmbeddedFirebird();
        std::string logFile;
        int fd = -1;
        if (capture) {
            logFile = GetUniqueFileName(GetTempFolder(), logName, ".log");
            // O_EXCL refuses a name that came into being since it was chosen, and mode 0600 keeps
            // the log readable by its owner alone.
            fd = logFile.empty() ? -1 : ::open(logFile.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (fd < 0) {
                run.ErrorText = "Cannot create file " + Quoted(logFile) + ". " + std::strerror(errno);
                return run;
            }
        }
        TChildProcess child;
        // The argument lists hold no login; gbak and gfix take it from ISC_USER and ISC_PASSWORD.
        // Without capture fd is still -1 and no log file is involved.
        const int error = child.Start(TProcessStart{
            .Argv = args,
            .CurrentDir = {},
            .StdHandle = fd,
            .Environment = {"ISC_USER=" + user, "ISC_PASSWORD=" + password, "LC_ALL=C.UTF-8"}});
        // Closes this process's own descriptor, whether or not the start succeeded; the log is
        // read again by name below.
        if (fd >= 0) ::close(fd);
        if (error != 0) {
            run.ErrorText = std::strerror(error);
        } else {
            WaitForProcess(child);
            if (child.ExitCode() != 0) {
                run.ErrorText = Quoted(tool) + " utility returns error exit code " + std::to_string(child.ExitCode());
            } else {
                run.Success = true;
                run.ErrorText.clear();
            }
        }
        if (capture) {
            // Read after a failed run as well, so Output can be filled while Success is false.
            LoadFileToString(run.Output, logFile);
            std::error_code ec;
            fs::remove(logFile, ec);
        }
    } catch (const std::exception& e) {
        // An exception may come after Success was set, for instance while reading the log, so it
        // is reset here.
        run.Success = false;
        run.ErrorText = e.what();
    }
    return run;
}

bool ToolExists(const std::string& tool) {
    std::error_code ec;
    return fs::is_regular_file(tool, ec) && ::access(tool.c_str(), X_OK) == 0;
}

TToolRun Missing(const char* tool) {
    TToolRun run;
    run.ErrorText = NotFound(tool);
    return run;
}

TToolRun Failed(std::string text) {
    TToolRun run;
    run.ErrorText = std::move(text);
    return run;
}

// Empty when the database may be replaced now.
std::string ReplaceRefusal(const TDatabaseFileHold& hold, const std::string& database) {
    // Every state but Free gives a text; Failed leaves the switch and reports the hold's own
    // error.
    switch (hold.State()) {
        case TDatabaseFileHold::TState::Free: return {};
        case TDatabaseFileHold::TState::InUse:
            return "The database " + Quoted(database) + " is open in the server or another program; it was not replaced";
        case TDatabaseFileHold::TState::Failed: break;
    }
    return "Cannot open " + Quoted(database) + ": " + hold.ErrorText();
}

}  // namespace

bool IsRemoteDatabase(const std::string& database) {
    // A local path starts with "/"; anything before a ":" in front of it names a host.
    const size_t colon = database.find(':');
    // "srv:/data/a.fdb" and "srv/fb_db:/data/a.fdb" are remote; "/data/a:b.fdb" is local because
    // of its leading slash, and so is a text that begins with the colon.
    return colon != std::string::npos && colon > 0 && database.front() != '/';
}

// The first PATH folder with an executable gbak wins. The fallback is returned unchecked, so
// callers still have to test the tool. Both results end in a slash, which
// IsFirebirdServerInstalled relies on.
std::string GetDefaultToolFolder() {
    if (const char* path = std::getenv("PATH")) {
        StringList folders;
        SplitStr(path, ":", folders, false);
        for (const std::string& folder : folders)
            if (ToolExists(IncludeTrailingSlash(folder) + "gbak")) return IncludeTrailingSlash(folder);
    }
    return "/usr/bin/";
}

bool IsFirebirdServerInstalled() {
    std::error_code ec;
    const fs::path tools(GetDefaultToolFolder());
    // The first parent_path removes just the trailing slash, the second the last folder:
    // "/opt/fb/bin/" becomes "/opt/fb", and "/opt/fb/sbin/firebird" is tested.
    return fs::is_regular_file(tools.parent_path().parent_path() / "sbin" / "firebird", ec) ||
           fs::is_regular_file("/usr/sbin/firebird", ec);
}

bool IsInterBaseServerInstalled() {
    std::error_code ec;
    return fs::is_regular_file("/opt/interbase/bin/ibserver", ec);
}

std::string ToolPath(const std::string& utilityFolder, const char* tool) {
    return IncludeTrailingSlash(utilityFolder.empty() ? GetDefaultToolFolder() : utilityFolder) + tool;
}

std::vector<std::string> GbakBackupArgs(const std::string& gbak, const std::string& database,
                                        const std::string& backupFile) {
    return {gbak, "-b", "-v", "-t", database, backupFile};
}

std::vector<std::string> GbakRestoreArgs(const std::string& gbak, const std::string& backupFile,
                                         const std::string& target, int pageSize) {
    // -c creates a database and does not overwrite one, so the target has to be a new name.
    return {gbak, "-c", "-v", "-pa", std::to_string(pageSize), backupFile, target};
}

std::vector<std::string> GfixArgs(const std::string& gfix, const char* action, const std::string& database) {
    std::vector<std::string> args{gfix, action};
    if (std::string_view(action) == "-validate") args.push_back("-full");
    args.push_back(database);
    return args;
}

TToolRun GbakBackup(const std::string& database, const std::string& backupFile, const std::string& gbak, bool capture,
                    const std::string& user, const std::string& password) {
    if (!ToolExists(gbak)) return Missing("gbak");
    const fs::path folder = fs::path(backupFile).parent_path();
    std::error_code ec;
    if (!folder.empty()) fs::create_directories(folder, ec);
    // Without a folder in the path nothing was created and ec is clear.
    if (ec) return Failed("Cannot create directory " + Quoted(folder.string()));
    return RunTool("gbak", GbakBackupArgs(gbak, database, backupFile), capture, "dbbackup", user, password);
}

TToolRun GbakRestore(const std::string& backupFile, const std::string& database, const std::string& gbak,
                     bool capture, int pageSize, const std::string& user, const std::string& password) {
    std::error_code ec;
    if (!fs::is_regular_file(backupFile, ec)) return Failed(Quoted(backupFile) + " does not exists");
    if (!ToolExists(gbak)) return Missing("gbak");
    if (IsRemoteDatabase(database))
        return Failed("A database on another host is restored on that host: " + Quoted(database));
    // The hold is a temporary that ends with this condition, so it does not span the gbak run;
    // this is an early refusal, and the check is repeated before the rename.
    if (std::string refusal = ReplaceRefusal(TDatabaseFileHold(database), database); !refusal.empty())
        return Failed(std::move(refusal));
    // gbak creates the file beside the database; only a whole restore takes its place.
    const std::string restored = GetUniqueFileName(fs::path(database).parent_path().string(),
                                                   fs::path(database).filename().string() + ".restore", ".tmp");
    if (restored.empty()) return Failed("Cannot create directory " + Quoted(fs::path(database).parent_path().string()));
    TToolRun run = RunTool("gbak", GbakRestoreArgs(gbak, backupFile, restored, pageSize), capture, "dbrestore", user,
                           password);
    if (run.Success) {
        // Held across the rename, so no engine opens the old file meanwhile.
        const TDatabaseFileHold hold(database);
        // The restored file lies in the database's own folder, so the rename stays within one file
        // system and swaps the file in one step.
        if (std::string refusal = ReplaceRefusal(hold, database); !refusal.empty()) run = Failed(std::move(refusal));
        else fs::rename(restored, database, ec);
        // After a refusal ec is still clear from the file test at the top, so the refusal text is
        // kept.
        if (ec) run = Failed("Cannot replace " + Quoted(database) + ": " + ec.message());
    }
    // Drops the partial or unused file after any failure; after success it has already been
    // renamed away.
    if (!run.Success) fs::remove(restored, ec);
    return run;
}

TToolRun GfixValidate(const std::string& database, const std::string& gfix, const std::string& user,
                      const std::string& password) {
    if (!ToolExists(gfix)) return Missing("gfix");
    TToolRun run = RunTool("gfix", GfixArgs(gfix, "-validate", database), true, "dbfix", user, password);
    // gfix may report damage and still exit with 0, so any text besides blanks counts as a failure
    // and becomes the error. This needs the output, which is why capture is fixed to true.
    if (run.Success && !TrimWhiteSpace(run.Output).empty()) {
        run.Success = false;
        run.ErrorText = TrimWhiteSpace(run.Output);
    }
    return run;
}

TToolRun GfixMend(const std::string& database, const std::string& gfix, const std::string& user,
                  const std::string& password) {
    if (!ToolExists(gfix)) return Missing("gfix");
    return RunTool("gfix", GfixArgs(gfix, "-mend", database), true, "dbfix", user, password);
}

}  // namespace kx::mngr
