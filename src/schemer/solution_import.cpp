// Installing one solution into a database: its definitions document, the
// users' access to it, and with sample data its data document.
#include <memory>

#include "common/files/file_utils.h"
#include "common/files/version_info.h"
#include "common/streams/crc32.h"
#include "common/text/date_time.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "schemer/db_session.h"
#include "schemer/db_version.h"
#include "schemer/held_database.h"
#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/setup_runner.h"
#include "schemer/solution_log.h"
#include "schemer/solution_nodes.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"

namespace kx::schemer {

namespace {

std::string NowText() { return DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", Now()); }

// Versions a document of that version installs into.
std::vector<std::string> AcceptedVersions(const std::string& version) {
    std::vector<std::string> list = {version};
    if (version == "4.0.0.2") list.push_back("4.0.0.3");
    if (version == "4.0.0.2" || version == "4.0.0.3")
        for (const char* v : {"4.0.0.4", "4.0.0.5", "4.0.0.6"}) list.push_back(v);
    return list;
}

class TSolutionImport {
public:
    TSolutionImport(TQV_Logger& log, TSchemer_Conf& conf, int32_t number, const TProgressCallback& progress)
        : log_(log), conf_(conf), number_(number), transaction_(&database_), db_(database_, transaction_) {
        root_.SetLogger(&log_);
        root_.SetConf(&conf_);
        root_.SetProgress(progress);
    }

    bool Run(const std::string& folder);

private:
    bool Attach();
    bool ImportFile(const std::string& kind);
    bool CheckVersions();
    bool CheckServerVersion();
    bool InstallDocument();
    bool MarkInstalled();
    bool GrantUsers();
    bool GrantUser(const std::string& name, bool login);
    void Close();
    void InOwn(const std::string& block, const std::string& sql);

    TQV_Logger& log_;
    TSchemer_Conf& conf_;
    int32_t number_;
    TSolutions root_;
    TIBDatabase database_;
    TIBTransaction transaction_;
    TDbSession db_;
};

void TSolutionImport::InOwn(const std::string& block, const std::string& sql) {
    TLogBlockGuard guard(log_, block);
    db_.InOwnTransaction([&] { db_.Exec(sql); });
}

bool TSolutionImport::Attach() {
    TLogBlockGuard block(log_, "Otevření databáze");
    database_.Params = ConnectionParams(conf_);
    log_.AddSecret(conf_.current.password);
    std::string error;
    const bool exists = AttachDatabase(error, database_);
    if (!error.empty()) {
        log_.LogLevel(TLogMsgType::ERROR, "Chyba přístupu k db-serveru Firebird.");
        log_.LogLevel(TLogMsgType::EXCEPTION, error);
        return false;
    }
    if (!exists) {
        log_.LogLevel(TLogMsgType::ERROR, "Databáze " + conf_.current.database + " neexistuje.");
        return false;
    }
    log_.Log("Databáze " + conf_.current.database + " byla otevřena.");
    return WaitUntilNobodyElseHolds(db_, log_, conf_.heldWait);
}

bool TSolutionImport::CheckVersions() {
    const auto accepted = AcceptedVersions(root_.Version());
    TDbVersionInfo info;
    std::string error;
    if (CheckDbVersion(db_, accepted, info, error)) return true;
    std::string lines;
    for (const auto& v : accepted) lines += (lines.empty() ? "" : "\r\n") + v;
    log_.LogLevel(TLogMsgType::ERROR, "Databáze " + conf_.current.database +
                                          " nemá podporovanou strukturu nebo verzi (akt. databáze " + info.version +
                                          ", řešení " + lines + ").");
    if (!error.empty()) log_.LogLevel(TLogMsgType::EXCEPTION, error);
    return false;
}

bool TSolutionImport::CheckServerVersion() {
    std::string minimum;
    for (size_t i = 0; i < root_.Count(); ++i) {
        const TBaseDataNode& child = root_.Child(i);
        if (child.IsTable() || child.GetTag() != "SOL") continue;
        minimum = MaxVersion(minimum, static_cast<const TDataNode&>(child).Value("MIN_RTM_VERSION").value_or(""));
    }
    const std::string server = IncludeTrailingSeparator(conf_.serverFolder) + "KxSrv4";
    if (minimum.empty()) {
        log_.Log("Server: " + server);
        log_.Log("Data pro instalaci - v řešení není definována minimální verze RTM.");
        return true;
    }
    std::string message;
    if (CheckProgramVersion(minimum, TVersionInfo(server).GetFileVersion(), message)) return true;
    log_.Log("Server: " + server);
    log_.LogLevel(TLogMsgType::ERROR, "Není aktualizován program: " + message);
    return false;
}

bool TSolutionImport::InstallDocument() {
    TLogBlockGuard block(log_, "Import " + conf_.solutionFolder);
    InOwn("OBJECTS_BU Inactive", "ALTER TRIGGER OBJECTS_BU INACTIVE");
    bool result = false;
    try {
        result = root_.make(db_.Query());
        try {
            db_.InOwnTransaction([&] { db_.Exec("delete from messages where subject='Nové aktualizace na WWW'"); });
        } catch (const std::exception&) {
            // Only a notice for the users; its absence is no failure.
        }
    } catch (...) {
        db_.RollbackQuietly();
        InOwn("OBJECTS_BU Active", "ALTER TRIGGER OBJECTS_BU ACTIVE");
        throw;
    }
    InOwn("OBJECTS_BU Active", "ALTER TRIGGER OBJECTS_BU ACTIVE");
    return result;
}

bool TSolutionImport::ImportFile(const std::string& kind) {
    conf_.importKind = kind;
    root_.Clear();
    {
        TLogBlockGuard block(log_, "Načtení souboru");
        const std::string file = root_.BaseFolder() + kind + "_" + std::to_string(number_) + ".xml";
        if (!root_.LoadDocument(file)) {
            log_.LogLevel(TLogMsgType::ERROR, "Při načtení souboru došlo k chybě.");
            return false;
        }
        log_.Log("Soubor " + file + " byl načten.");
    }
    return CheckVersions() && CheckServerVersion() && InstallDocument();
}

// The server lists only solutions marked installed. The mark is the
// fingerprint of the definitions document; a mark the package's own script
// wrote stays.
bool TSolutionImport::MarkInstalled() {
    TLogBlockGuard block(log_, "Značka instalace řešení");
    std::string text;
    const std::string file = root_.BaseFolder() + "SOL_" + std::to_string(number_) + ".xml";
    if (!LoadFileToString(text, file)) {
        log_.LogLevel(TLogMsgType::ERROR, "Soubor " + file + " nelze přečíst.");
        return false;
    }
    try {
        db_.InOwnTransaction([&] {
            TIBSQL& q = db_.Query();
            q.Close();
            q.SetSQL("update SOLUTIONS set INSTALL_HASH=:INSTALL_HASH where SOL_ID=:SOL_ID and INSTALL_HASH is null");
            q.Prepare();
            q.ParamByName("INSTALL_HASH").SetAsString(Crc32Hex(Crc32(text)));
            q.ParamByName("SOL_ID").SetAsInteger(number_);
            q.ExecQuery();
            q.Close();
        });
        return true;
    } catch (const std::exception& e) {
        log_.LogException(e, 0, "Řešení " + std::to_string(number_));
        return false;
    }
}

bool TSolutionImport::GrantUser(const std::string& name, bool login) {
    try {
        TIBSQL& q = db_.Query();
        q.Close();
        q.SetSQL("select R_ACCESS from SECURITY_SOLUTIONS where USER_NAME=:USER_NAME and SOL_ID=:SOL_ID");
        q.Prepare();
        q.ParamByName("USER_NAME").SetAsString(name);
        q.ParamByName("SOL_ID").SetAsInteger(number_);
        q.ExecQuery();
        const bool exists = !q.Eof();
        const int access = exists && !q.Fields(0).GetIsNull() ? q.Fields(0).GetAsInteger() : 0;
        q.Close();
        if (exists && access == 0 && login) log_.Log("Uživateli " + name + " bylo řešení zakázáno správcem.");
        std::string sql;
        if (!exists)
            sql = "insert into SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) values (:USER_NAME, :SOL_ID, 1)";
        else if (access == 0 && login)
            sql = "update SECURITY_SOLUTIONS set R_ACCESS=1 where USER_NAME=:USER_NAME and SOL_ID=:SOL_ID";
        if (!sql.empty()) {
            q.SetSQL(sql);
            q.Prepare();
            q.ParamByName("USER_NAME").SetAsString(name);
            q.ParamByName("SOL_ID").SetAsInteger(number_);
            q.ExecQuery();
            q.Close();
            log_.Log("Instalátor povolil uživateli " + name + " řešení " + std::to_string(number_) + ".");
        }
        return true;
    } catch (const std::exception& e) {
        log_.LogException(e, 0, "Uživatel " + name + ", řešení " + std::to_string(number_));
        return false;
    }
}

bool TSolutionImport::GrantUsers() {
    TLogBlockGuard block(log_, "Uživatelé řešení");
    std::string error;
    if (!transaction_.TryStartTransaction(error)) {
        log_.LogLevel(TLogMsgType::ERROR, "Nelze zahájit transakci " + error);
        return false;
    }
    TUserList users;
    if (!LoadUserNames(db_, users, error)) {
        log_.LogLevel(TLogMsgType::ERROR, "Selhalo načtení seznamu uživatelů.");
        log_.LogLevel(TLogMsgType::EXCEPTION, error);
    }
    if (!transaction_.GetInTransaction()) transaction_.StartTransaction();
    // The server reports user names in its own letter case.
    const std::string& login = conf_.current.user;
    bool ok = false;
    for (const auto& [name, mark] : users) {
        if (!SameTextAscii(name, login)) continue;
        ok = GrantUser(name, true);
    }
    if (ok)
        db_.CommitIfActive();
    else
        db_.RollbackQuietly();
    return ok;
}

void TSolutionImport::Close() {
    try {
        db_.Query().Close();
        db_.CommitIfActive();
    } catch (...) {
        db_.RollbackQuietly();
    }
    try {
        if (database_.IsOpen()) database_.Close();
    } catch (...) {
    }
}

bool TSolutionImport::Run(const std::string& folder) {
    conf_.solutionFolder = IncludeTrailingSeparator(folder);
    if (!Attach()) {
        Close();
        return false;
    }
    const std::string where = root_.BaseFolder();
    const std::string& database = conf_.current.database;
    bool result = false;
    try {
        if (!ImportFile("SOL")) {
            log_.Log("Import typů selhal " + NowText() + " (adresář: " + where + ", databáze: " + database + ").");
        } else {
            log_.Log("Import typů byl úspěšně dokončen " + NowText() + " z adresáře:" + where + " do databáze " +
                     database);
            result = MarkInstalled() && GrantUsers();
            if (result && conf_.sampleData) {
                result = ImportFile("DATA");
                log_.Log(result ? "Import dat byl úspěšně dokončen " + NowText() + " z adresáře:" + where +
                                      " do databáze " + database
                                : "Import dat selhal " + NowText() + " (adresář: " + where + ", databáze: " +
                                      database + ").");
            }
        }
    } catch (...) {
        Close();
        throw;
    }
    Close();
    return result;
}

}  // namespace

bool ImportSolution(TQV_Logger& log, TSchemer_Conf& conf, int32_t number, const TProgressCallback& progress,
                    const std::string& folder) {
    RefreshSetupLibraryFolder(log);
    TSolutionImport import(log, conf, number, progress);
    return import.Run(folder);
}

}  // namespace kx::schemer
