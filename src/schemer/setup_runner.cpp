/*
 * Carries out one setup run and saves its log. RunSetupSteps prepares the library folder and the
 * embedded engine, then lets TSetupRun check the settings, open or create the database, install
 * the schema and run either templates (update mode) or solution imports. The steps pass results on
 * through the shared TSchemer_Conf, whose target use, current use and version are filled in when
 * the database is opened. A step that fails returns its code at once and may leave log blocks and
 * the connection open; Finish and CloseBlocksDownTo clear them up before the log is written.
 */
#include "schemer/setup_runner.h"

#include <charconv>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "common/protocol/embedded_firebird.h"
#include "common/files/atomic_file.h"
#include "common/files/version_info.h"
#include "schemer/db_session.h"
#include "schemer/db_version.h"
#include "schemer/held_database.h"
#include "schemer/installer_log.h"
#include "schemer/module_paths.h"
#include "schemer/schema_install.h"
#include "schemer/schemer_errors.h"
#include "schemer/setup_params.h"
#include "server/db/db_errors.h"
#include "server/db/db_library.h"
#include "server/dbsetup/run_dbs_template.h"

namespace kx::schemer {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- library folder

namespace {
// Guards g_libraryFolder; readers get a copy, so no reference outlives the lock.
std::mutex g_folderLock;
std::string g_libraryFolder;
}  // namespace

std::string SetupLibraryFolder() {
    std::lock_guard<std::mutex> guard(g_folderLock);
    return g_libraryFolder;
}

void RefreshSetupLibraryFolder(TQV_Logger& log) {
    std::string folder = LibraryFolder();
    {
        std::lock_guard<std::mutex> guard(g_folderLock);
        // An empty answer keeps the folder found earlier. The stored value is read back under the
        // same lock, so the provider folder and the log line below use what SetupLibraryFolder
        // returns.
        if (!folder.empty()) g_libraryFolder = folder;
        folder = g_libraryFolder;
    }
    // The provider library lies next to the setup library.
    if (!folder.empty()) SetProviderFolder(folder);
    log.Log("dll path=" + folder);
}

// ---------------------------------------------------------------- versions

namespace {

std::vector<uint16_t> VersionParts(const std::string& text) {
    std::vector<uint16_t> parts;
    size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        // The fourth part takes the whole remainder, so "1.2.3.4.5" ends in "4.5", which is not a
        // number and becomes 0.
        size_t dot = i < 3 ? text.find('.', from) : std::string::npos;
        std::string part = from <= text.size() ? text.substr(from, dot == std::string::npos ? std::string::npos
                                                                                            : dot - from)
                                               : "";
        long value = 0;
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (ec != std::errc() || ptr != part.data() + part.size()) value = 0;
        parts.push_back(static_cast<uint16_t>(value));
        // One past the end marks the text as used up; the length test above then supplies empty
        // parts, where substr would throw.
        from = dot == std::string::npos ? text.size() + 1 : dot + 1;
    }
    return parts;
}

}  // namespace

std::string MaxVersion(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return VersionParts(a) > VersionParts(b) ? a : b;
}

bool CheckProgramVersion(const std::string& minimum, const std::string& fileVersion, std::string& message) {
    if (MaxVersion(minimum, fileVersion) == fileVersion) return true;
    message = "Verze programu je nižší (" + fileVersion + ") než " + minimum;
    return false;
}

// ---------------------------------------------------------------- solutions

void ScanSolutionFolders(const std::string& baseFolder, const std::vector<std::string>& folders,
                         std::vector<std::pair<std::string, std::string>>& solutions,
                         std::vector<std::string>& foundFiles) {
    for (const auto& folder : folders) {
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            // Nine characters are "SOL_", at least one digit place and ".xml". The length test
            // also keeps the substr calls within the name.
            if (name.size() < 9 || name.rfind("SOL_", 0) != 0 || name.substr(name.size() - 4) != ".xml") continue;
            std::string number = name.substr(4, name.find('.') - 4);
            int value = 0;
            auto [ptr, err] = std::from_chars(number.data(), number.data() + number.size(), value);
            if (err == std::errc() && ptr == number.data() + number.size() && value > 0) {
                // Folders under the base are stored relative to it: base "/s/" and folder
                // "/s/abc/" give "abc/". Number texts are normalised, so SOL_007.xml is entered as
                // "7", the form SelectSolution looks for.
                std::string relative = folder.rfind(baseFolder, 0) == 0 ? folder.substr(baseFolder.size()) : folder;
                solutions.emplace_back(std::to_string(value), relative);
                foundFiles.push_back(it->path().string());
            }
            // The break also follows a matching name whose number was refused, so such a folder
            // adds no solution even if another file in it would fit.
            break;  // only the first match counts
        }
    }
}

// ---------------------------------------------------------------- database

std::vector<std::string> ConnectionParams(const TSchemer_Conf& conf) {
    // Describes conf.current, not the databases list, so the caller has to set current before the
    // run. The library folder is joined directly to the file name and must bring its own
    // separator.
    return {
        "LIBRARY_NAME=" + SetupLibraryFolder() + "gds32.dll",
        "DATABASE_NAME=" + conf.current.database,
        "USER_NAME=" + conf.current.user,
        "PASSWORD=" + conf.current.password,
        "SQL_ROLE_NAME=",
        "LC_CTYPE=WIN1250",
    };
}

namespace {
bool HasErrorCode(const std::string& text, int code) {
    // The line break belongs to the search text: without it, code 15 would also be found in "Error
    // Code: 152".
    return text.find("Error Code: " + std::to_string(code) + "\r\n") != std::string::npos;
}
}  // namespace

bool AttachDatabase(std::string& errorText, TIBDatabase& database) {
    errorText.clear();
    try {
        database.Open();
        return true;
    } catch (const std::exception& e) {
        return ClassifyAttachError(e.what(), ErrorTypeName(e), errorText);
    }
}

// The return value and errorText are read together. Code 152 gives true with a text, codes 24 and
// 55 give false without one, and anything else gives false with a text. Only false with an empty
// text leads OpenOrCreateDatabase to create the database.
bool ClassifyAttachError(const std::string& message, const std::string& typeName, std::string& errorText) {
    errorText.clear();
    if (HasErrorCode(message, 152)) {
        errorText = "Chyba při přihlášení databáze: " + message;
        return true;
    }
    if (!HasErrorCode(message, 24) && !HasErrorCode(message, 55))
        errorText = "Chyba při přihlášení databáze: " + typeName + ": " + message;
    return false;
}

bool CreateDatabaseFile(std::string& errorText, TIBDatabase& database, int pageSize) {
    errorText.clear();
    try {
        database.SetParamValue("PAGE_SIZE", std::to_string(pageSize));
        // Hundreds of statements, each committed on its own, go into a new
        // database: without synchronous writes that takes seconds instead of
        // minutes. RestoreForcedWrites switches them on again afterwards.
        database.SetParamValue("FORCE_WRITE", "0");
        database.CreateDatabase();
        return true;
    } catch (const std::exception& e) {
        errorText = "Chyba při vytváření databáze: " + ErrorTypeName(e) + ": " + e.what();
        return false;
    }
}

namespace {
void LogErrorWithException(TQV_Logger& log, const std::string& error, const std::string& exceptionText) {
    log.LogLevel(TLogMsgType::ERROR, error);
    if (!exceptionText.empty()) log.LogLevel(TLogMsgType::EXCEPTION, exceptionText);
}

// Ends the session without raising, so it can also be called after a failed step. Open work is
// committed, or rolled back if the commit fails, before the connection is closed.
void Detach(TDbSession& db) {
    try {
        db.CommitIfActive();
    } catch (...) {
        db.RollbackQuietly();
    }
    try {
        db.Database().Close();
    } catch (...) {
    }
}
}  // namespace

int32_t OpenOrCreateDatabase(TQV_Logger& log, TSchemer_Conf& conf, TDbSession& db, bool& exists) {
    const std::string& name = conf.current.database;
    std::string error;
    exists = AttachDatabase(error, db.Database());
    // The text is tested before exists, because code 152 reports an existing database together
    // with an error. Creation must not start after a failure that does not mean "no database".
    if (!error.empty()) {
        LogErrorWithException(log, "Chyba přístupu k db-serveru Firebird.", error);
        Detach(db);
        return srServerFailed;
    }
    if (!exists) {
        log.Log("Databáze " + name + " neexistuje, bude založena.");
        if (conf.targetUse.empty()) {
            log.LogLevel(TLogMsgType::ERROR, "Nezvolili jste užití databáze, nastavuji Ostrá.");
            conf.targetUse = "DATA";
        }
        if (!CreateDatabaseFile(error, db.Database(), kNewDatabasePageSize)) {
            LogErrorWithException(log, "Databázi " + name + " nelze založit.", error);
            return srVersionFailed;
        }
        log.Log("Databáze byla vytvořena.");
    } else {
        TDbVersionInfo info;
        bool supported = CheckDbVersion(db, conf.supportedVersions, info, error);
        // Version and use are stored before the verdict is looked at, so the message about an
        // unsupported version can name it and the caller still sees what was found.
        conf.currentVersion = info.version;
        conf.currentUse = info.use;
        if (!supported) {
            if (!error.empty()) log.LogLevel(TLogMsgType::EXCEPTION, error);
            std::string list;
            for (const auto& v : conf.supportedVersions) list += (list.empty() ? "" : ",") + v;
            log.Log("podporované verze databáze: " + list);
            log.LogLevel(TLogMsgType::ERROR,
                         "Databáze " + name + " nemá podporovanou strukturu nebo verzi (" + info.version + ").");
            return srVersionFailed;
        }
    }
    // No chosen use means that an existing database keeps its own; a new one was given "DATA"
    // above. sampleData is worked out again because CheckSettings derived it before this value was
    // known.
    if (conf.targetUse.empty()) conf.targetUse = conf.currentUse;
    conf.sampleData = IsSampleUse(conf.targetUse);
    return srOk;
}

namespace {
bool AttachedUsers(TDbSession& db, TUserList& list) {
    try {
        db.InOwnTransaction([&] {
            TIBSQL& q = db.Query();
            q.Close();
            q.SetSQL("select distinct trim(MON$USER) as USER_NAME from MON$ATTACHMENTS where MON$USER is not null");
            q.ExecQuery();
            for (; q.GetOpen() && !q.GetEOF(); q.Next())
                list.emplace_back(q.FieldByName("USER_NAME").GetAsTrimString(), 0);
        });
        return true;
    } catch (const std::exception&) {
        // Names collected before the failure are dropped, so the caller gets either the full
        // result or none.
        list.clear();
        return false;
    }
}
}  // namespace

// Merges two sources and marks each name with its origin: 0 only the server's users, 1 in both, 2
// only in security_users. With A and B on the server and B and C in the table, the list is A 0, B
// 1, C 2. Only the first source is required.
bool LoadUserNames(TDbSession& db, TUserList& list, std::string& errorText) {
    list.clear();
    try {
        TIBDatabaseInfo info(&db.Database());
        for (const auto& name : info.GetUserNames()) list.emplace_back(name, 0);
    } catch (const std::exception& e) {
        // Without a security database (an embedded-only installation) the
        // provider has no user list: the attached users come from the
        // monitoring tables instead.
        if (!AttachedUsers(db, list)) {
            // Reports the error of the user list itself; the failure of the fallback query is not
            // passed on.
            errorText = e.what();
            return false;
        }
    }
    try {
        if (!db.Transaction().GetInTransaction()) db.Transaction().StartTransaction();
        TIBSQL& q = db.Query();
        q.Close();
        q.SetSQL("select USER_NAME  from security_users su ");
        q.ExecQuery();
        for (; q.GetOpen() && !q.GetEOF(); q.Next()) {
            std::string name = q.FieldByName("USER_NAME").GetAsTrimString();
            bool found = false;
            for (auto& [n, mark] : list) {
                if (n == name) {
                    mark = 1;
                    found = true;
                }
            }
            if (!found) list.emplace_back(name, 2);
        }
        db.CommitIfActive();
    } catch (const std::exception&) {
        // Marks and names added before the error stay in the list, and the function still
        // succeeds.
        db.RollbackQuietly();  // the users of the system are optional here
    }
    return true;
}

// Switches the listed triggers back on if they are inactive. A trigger that does not exist yields
// no row and is skipped like an active one. The first failure stops the loop, while triggers
// already switched on stay so, each in its own transaction.
bool ReactivateImportTriggers(TDbSession& db, TQV_Logger& log) {
    static const char* const kTriggers[] = {"OBJECTS_BU", "OBJECTS_BD_SECURE", "OBJECTS_AD"};
    for (const char* name : kTriggers) {
        try {
            bool off = false;
            db.InOwnTransaction([&] {
                off = db.HasRow("SELECT cast(1 as smallint) as Inactive1 FROM RDB$TRIGGERS where "
                                "RDB$TRIGGER_NAME=:NAME and RDB$TRIGGER_INACTIVE=1",
                                {{"NAME", name}});
            });
            if (!off) continue;
            // DDL takes no bound parameters, so the name is joined into the text; it comes from
            // the constant table above.
            db.InOwnTransaction([&] { db.Exec(std::string("ALTER TRIGGER ") + name + " ACTIVE"); });
            log.LogLevel(TLogMsgType::WARNING, std::string("Trigger ") + name + " byl vypnutý, je znovu zapnut.");
        } catch (const std::exception& e) {
            db.RollbackQuietly();
            log.LogException(e, 0, std::string("Nelze zapnout trigger ") + name + ".");
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- the run

namespace {

// A name that a shell and an administrator read without quoting, sorted by time.
std::string RunStamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d_%H-%M-%S", &tm);
    return buf;
}

// Holds the connection for one run. Call Run once and then Finish, even if Run has thrown, because
// early returns in Steps leave the database open. The configuration, log and callback are
// references and must outlive the object.
class TSetupRun {
public:
    TSetupRun(TSchemer_Conf& conf, TQV_Logger& log, const TProgressCallback& progress)
        : conf_(conf), log_(log), progress_(progress), transaction_(&database_), db_(database_, transaction_) {}

    int32_t Run();
    // Closes the database; answers the run's result, which a failure of the
    // closing steps can still turn into an error.
    int32_t Finish();

private:
    int32_t Steps();
    int32_t Structure(bool existed);
    void Templates();
    int32_t Solutions();
    void ScanForSolution();
    void RestoreForcedWrites();

    TSchemer_Conf& conf_;
    TQV_Logger& log_;
    const TProgressCallback& progress_;
    // The order of these three members matters: the transaction is built on the database and the
    // session on both, and they are destroyed in reverse.
    TIBDatabase database_;
    TIBTransaction transaction_;
    TDbSession db_;
    int32_t result_ = srOk;
    // True while a database created by this run still needs its forced writes switched on.
    bool created_ = false;
};

void TSetupRun::ScanForSolution() {
    // Without any solution folder there is nothing to scan (the search
    // would otherwise look at the current folder).
    if (!conf_.solutions.empty() || (conf_.solutionsBaseFolder.empty() && conf_.solutionFolder.empty())) return;
    std::vector<std::string> found;
    ScanSolutionFolders(conf_.solutionsBaseFolder, {conf_.solutionsBaseFolder + conf_.solutionFolder},
                        conf_.solutions, found);
}

int32_t TSetupRun::Structure(bool existed) {
    log_.BeginBlock("Struktura databáze");
    Report(progress_, 5, "Struktura databáze");
    TIBDatabaseInfo info(&database_);
    if (!InstallSchema(db_, existed, progress_, log_, conf_, info.GetServerKind())) {
        log_.LogLevel(TLogMsgType::ERROR, "Schéma databáze nelze založit.");
        return srSchemaFailed;
    }
    // Commits what the schema installation left open before the use of the database is changed.
    db_.CommitIfActive();
    if (!SetDatabaseUse(db_, conf_, log_, progress_)) {
        log_.LogLevel(TLogMsgType::ERROR,
                      "Nastavení Použití databáze na " + UseDisplayName(conf_.targetUse) + " selhalo.");
        return srSchemaFailed;
    }
    // Takes the new use only after it has been set; a failure above leaves the old value.
    conf_.currentUse = conf_.targetUse;
    log_.Log("Schéma databáze bylo vytvořeno/aktualizováno.");
    log_.EndBlock();
    return srOk;
}

// Runs the templates in list order. A failure is logged and recorded in result_, but the remaining
// templates still run.
void TSetupRun::Templates() {
    log_.BeginBlock("Aktualizace databáze - DBS skript");
    Report(progress_, 6, "Aktualizace databáze - DBS skript");
    TRunDBSTemplate runner;
    for (const auto& file : conf_.templates) {
        std::string error, done;
        bool ok = false;
        try {
            // Reading the file sits inside the try, so an unreadable file counts as a failed
            // template and does not end the run.
            ok = runner.RunTemplate(db_.Query(), conf_.currentVersion, ReadFileBytes(file), "", error, done);
        } catch (const std::exception& e) {
            error = e.what();  // the file cannot be read
        }
        if (ok) {
            log_.Log(!done.empty() ? done : "Skript \"" + file + "\" byl proveden.");
            continue;
        }
        log_.LogLevel(TLogMsgType::ERROR, "Skript \"" + file + "\" selhal. " + error);
        // A failed template does not leave the run looking successful.
        result_ = srSchemaFailed;
    }
    log_.EndBlock();
}

int32_t TSetupRun::Solutions() {
    Report(progress_, 10, "Struktura řešení");
    int32_t result = result_;
    // Iterates over a copy, so changes to conf_.solutions during an import cannot invalidate the
    // loop. The entry "0" is skipped, and the first failed import ends the loop.
    for (const auto& [name, folder] : std::vector(conf_.solutions)) {
        if (name == "0") continue;
        int number = 0;
        std::from_chars(name.data(), name.data() + name.size(), number);
        conf_.SelectSolution(number);
        if (!ImportSolution(log_, conf_, number, progress_, folder)) return srSolutionFailed;
        result = srOk;
    }
    return result;
}

int32_t TSetupRun::Steps() {
    log_.BeginBlock("Instalace schématu databáze");
    Report(progress_, 0, "Instalace schématu databáze");
    log_.Log("Verze Schemer.dll: " + TVersionInfo(LibraryFileName()).GetFileVersion());
    // Must precede CheckSettings and Solutions: it fills an empty solution list from the folder.
    ScanForSolution();
    Report(progress_, 2, "Kontrola nastavení");
    if (!conf_.CheckSettings(log_)) return srSettingsFailed;

    database_.Params = ConnectionParams(conf_);
    // The password is registered before the first connection attempt, because error texts of that
    // attempt go into the log.
    log_.AddSecret(conf_.current.password);
    log_.BeginBlock("Otevření databáze");
    Report(progress_, 3, "Otevření databáze");
    bool existed = false;
    const int32_t opened = OpenOrCreateDatabase(log_, conf_, db_, existed);
    // existed is also false when attaching or creating failed; IsOpen leaves only a database that
    // was really created.
    created_ = !existed && database_.IsOpen();
    if (opened != srOk) return opened;
    // Other programs can hold only a database that was there before. The wait comes before the
    // triggers and the schema are changed.
    if (existed && !WaitUntilNobodyElseHolds(db_, log_, conf_.heldWait)) return srDatabaseHeld;

    Report(progress_, 4, "Načtení uživatelů");
    TUserList users;
    std::string error;
    if (!LoadUserNames(db_, users, error)) {
        LogErrorWithException(log_, "Selhalo načtení seznamu uživatelů.", error);
        return srSchemaFailed;
    }
    log_.EndBlock();
    if (existed && !ReactivateImportTriggers(db_, log_)) return srSchemaFailed;

    // Skipped only in update mode without a schema folder, the case in which CheckSettings did not
    // check that folder either.
    if (!(conf_.updateMode && conf_.schemaFolder.empty())) {
        if (int32_t r = Structure(existed); r != srOk) return r;
    }
    if (conf_.updateMode) Templates();
    if (std::string last = database_.GetLastError(); !last.empty()) log_.Log(last);
    Detach(db_);
    log_.EndBlock();
    if (!conf_.updateMode) return Solutions();
    // Returns the member, not srOk: Run assigns this value to result_ and would otherwise wipe out
    // the failure noted by Templates.
    return result_;
}

int32_t TSetupRun::Run() {
    result_ = srOk;
    result_ = Steps();
    return result_;
}

int32_t TSetupRun::Finish() {
    // The connection must be closed first, since RestoreForcedWrites opens the same database again
    // with changed parameters.
    if (database_.IsOpen()) Detach(db_);
    if (created_) RestoreForcedWrites();
    return result_;
}

// A database that the run created was written without synchronous writes;
// everyday work gets them back, whatever the run's outcome.
void TSetupRun::RestoreForcedWrites() {
    // Cleared first, so a second Finish does not repeat the work.
    created_ = false;
    try {
        database_.SetParamValue("FORCE_WRITE", "1");
        database_.Open();
        database_.Close();
    } catch (const std::exception& e) {
        log_.LogLevel(TLogMsgType::ERROR, std::string("Nelze zapnout synchronní zápis databáze: ") + e.what());
        // An earlier failure code is kept; only a successful run is turned into srSchemaFailed.
        result_ = result_ == srOk ? srSchemaFailed : result_;
    }
    // Stands after the try block so that the parameter is reset on success and on failure alike.
    database_.SetParamValue("FORCE_WRITE", "");
}

}  // namespace

void CloseBlocksDownTo(TQV_Logger& log, TQV_LogBlock* level) {
    while (log.Current() && log.Current() != level && log.Current() != &log) log.EndBlock();
}

int32_t RunSetupSteps(TSchemer_Conf& conf, TQV_Logger& log, std::string& logFileName,
                      const TProgressCallback& progress) {
    // Remembers the caller's open block, so that only blocks opened by this run are closed at the
    // end.
    TQV_LogBlock* level = log.Current();
    RefreshSetupLibraryFolder(log);
    try {
        // Our processes share database files: the embedded engine must run
        // in the mode that allows it before the client library starts.
        PrepareEmbeddedFirebird();
    } catch (const std::exception& e) {
        // A failed preparation is only logged; the run goes on, and opening the database decides
        // the outcome.
        log.LogException(e, 0, "Firebird");
    }
    logFileName.clear();
    const std::string stamp = RunStamp();
    int32_t result = srOk;
    std::exception_ptr escaped;
    {
        // The inner scope destroys the run and its connection before the log is saved. An
        // exception is held back until then, so a run that was broken off still leaves a log file.
        TSetupRun run(conf, log, progress);
        try {
            result = run.Run();
        } catch (const std::exception& e) {
            log.LogException(e, 0, "Instalace schématu databáze");
            escaped = std::current_exception();
        } catch (...) {
            escaped = std::current_exception();
        }
        const int32_t finished = run.Finish();
        if (!escaped) result = finished;
    }
    CloseBlocksDownTo(log, level);
    // The folder is joined as it stands and has to end with '/'. The name is set before saving, so
    // the caller gets it even if the save fails.
    logFileName = conf.logFolder + "inst_log_" + stamp + ".xml";
    Report(progress, 0, "Uložení logu " + logFileName);
    try {
        SaveLogFile(SaveToLines(log, TLogSaveOptions{false, true, 0}), logFileName);
    } catch (const std::exception&) {
        // An exception from the run takes precedence over one from saving the log.
        if (!escaped) escaped = std::current_exception();
    }
    if (escaped) std::rethrow_exception(escaped);
    return result;
}

}  // namespace kx::schemer
