#include "schemer/setup_wizard_model.h"

#include <filesystem>

#include "common/files/password_form.h"
#include "common/protocol/embedded_firebird.h"
#include "common/protocol/server_db_list.h"
#include "common/text/text_case.h"
#include "schemer/db_session.h"
#include "schemer/db_version.h"
#include "schemer/setup_runner.h"
#include "schemer/setup_settings.h"
#include "server/db/ib_database.h"

namespace kx::schemer {
namespace {

std::string Lower(const std::string& text) { return LowerCaseUser(text); }

const char* const kUses[] = {"DATA", "SMP", "TEST"};

void CloseQuietly(TDbSession& db) {
    try {
        db.RollbackQuietly();
        db.Database().Close();
    } catch (...) {
    }
}

}  // namespace

int UseIndex(const std::string& use) {
    for (int i = 0; i < 3; ++i)
        if (use == kUses[i]) return i;
    return 3;
}

TSetupWizardModel::TSetupWizardModel(bool install) {
    conf.updateMode = !install;
    TSetupDBParams db;
    db.user = "SYSDBA";
    db.password = PresetAdminPassword();
    conf.databases.push_back(db);
    conf.current = db;
    if (install) conf.schemaFileName = kSchemaFileName;
}

void TSetupWizardModel::LoadConnList(const std::string& fileName) {
    connListFile_ = fileName;
    registered_.clear();
    std::error_code ec;
    listLoaded_ = std::filesystem::is_regular_file(fileName, ec);
    if (!listLoaded_) return;
    try {
        XmlDocument::LoadFile(fileName);
    } catch (const std::exception&) {
        listLoaded_ = false;
        return;
    }
    for (const TSrvDatabaseEntry& entry : ReadServerDbListFile(fileName))
        registered_.push_back({entry.Alias, Lower(entry.Database)});
}

bool TSetupWizardModel::IsRegisteredAlias(const std::string& alias) const {
    for (const auto& r : registered_)
        if (r.alias == alias) return true;
    return false;
}

std::string TSetupWizardModel::ProposedAlias(const std::string& database) const {
    // The file part of "host:path", "C:\db\x.fdb" or "/db/x.fdb".
    std::string file = database;
    if (const size_t sep = file.find_last_of("/\\:"); sep != std::string::npos) file = file.substr(sep + 1);
    if (const size_t dot = file.rfind('.'); dot != std::string::npos && dot > 0) file = file.substr(0, dot);
    const std::string base = UpperCaseUser(file);
    std::string alias = base;
    for (int i = 1; IsRegisteredAlias(alias); ++i) alias = base + "_" + std::to_string(i);
    return alias;
}

void TSetupWizardModel::SetDirectDatabase(const std::string& database) {
    TSetupDBParams& db = conf.databases.front();
    db.database = database;
    const std::string lower = Lower(database);
    for (const auto& r : registered_)
        if (r.name == lower) {
            db.alias = r.alias;
            return;
        }
    db.alias = ProposedAlias(database);
}

void TSetupWizardModel::SelectRegistered(int index) {
    TSetupDBParams& db = conf.databases.front();
    if (index < 0 || index >= static_cast<int>(registered_.size())) {
        db.database.clear();
        db.alias.clear();
        return;
    }
    db.database = registered_[static_cast<size_t>(index)].name;
    db.alias = registered_[static_cast<size_t>(index)].alias;
}

void TSetupWizardModel::SetUseIndex(int index) {
    conf.targetUse = index >= 0 && index < 3 ? kUses[index] : "";
    conf.sampleData = index == 1 || index == 2;
}

TWizardTestOutcome TSetupWizardModel::Test(const TProgressCallback& progress) {
    TWizardTestOutcome outcome;
    RefreshSetupLibraryFolder(log);
    result = srOk;
    TQV_LogBlock* level = log.Current();
    log.BeginBlock("Test cílového schématu databáze");
    if (progress) progress(0, "Test cílového schématu databáze");
    conf.current = conf.databases.front();
    const std::string& name = conf.current.database;
    if (!conf.CheckSettings(log)) {
        result = srSettingsFailed;
    } else {
        try {
            PrepareEmbeddedFirebird();
        } catch (const std::exception& e) {
            log.LogException(e, 0, "Firebird");
        }
        TIBDatabase database;
        database.Params = ConnectionParams(conf);
        log.AddSecret(conf.current.password);
        TIBTransaction transaction(&database);
        TDbSession db(database, transaction);
        log.BeginBlock("Otevření databáze");
        std::string error;
        const bool exists = AttachDatabase(error, database);
        if (!error.empty()) {
            log.LogLevel(TLogMsgType::ERROR, "Chyba přístupu k db-serveru Firebird.");
            log.LogLevel(TLogMsgType::EXCEPTION, error);
            result = srServerFailed;
        } else if (exists) {
            TDbVersionInfo info;
            const bool supported = CheckDbVersion(db, conf.supportedVersions, info, error);
            conf.currentUse = info.use;
            if (!supported) {
                std::string list;
                for (const auto& v : conf.supportedVersions) list += (list.empty() ? "" : ",") + v;
                log.Log("podporované verze databáze: " + list);
                log.LogLevel(TLogMsgType::ERROR,
                             "Databáze " + name + " nemá podporovanou strukturu nebo verzi (" + info.version + ").");
                if (!error.empty()) log.LogLevel(TLogMsgType::EXCEPTION, error);
                result = srVersionFailed;
            } else {
                log.Log("Databáze " + name + " existuje.");
            }
        } else {
            log.Log("Databáze " + name + " neexistuje, bude založena.");
            result = srWillBeCreated;
            if (conf.targetUse.empty()) {
                SetUseIndex(0);
                outcome.useChosen = true;
            }
        }
        CloseQuietly(db);
    }
    CloseBlocksDownTo(log, level);
    outcome.result = result;
    if (result == srWillBeCreated) {
        outcome.message = "Databáze bude vytvořena (" + UseDisplayName(conf.targetUse) + ").";
    } else if (result != srOk) {
        outcome.warning = true;
        outcome.message = "Chyba zpracování:\r\n" + LastMessageText(log);
    } else {
        if (conf.targetUse.empty()) {
            conf.targetUse = conf.currentUse;
            conf.sampleData = IsSampleUse(conf.targetUse);
            outcome.useChosen = true;
        }
        std::string text = conf.currentUse != conf.targetUse
                               ? "\r\nBude změněno užití databáze z " + UseDisplayName(conf.currentUse) + " na " +
                                     UseDisplayName(conf.targetUse)
                               : "\r\nPoužití databáze je " + UseDisplayName(conf.targetUse);
        if (!IsRegisteredAlias(conf.current.alias))
            text += "\r\nDatabáze bude zaregistrována jako " + conf.current.alias + ".";
        outcome.message = "Úspěšně dokončeno. " + text;
    }
    return outcome;
}

int32_t TSetupWizardModel::Run(const TProgressCallback& progress, std::string& report) {
    conf.importKind.clear();
    lastLogFile.clear();
    conf.current = conf.databases.front();
    try {
        result = RunSetupSteps(conf, log, lastLogFile, progress);
    } catch (const std::exception& e) {
        log.LogException(e, 0, "Instalace");
        result = srSchemaFailed;
    }
    std::string error;
    if (result == srOk && !Register(error)) log.LogLevel(TLogMsgType::ERROR, error);
    if (result == srNothingDone) report = "Zpracování přerušeno";
    else if (result != srOk) report = "Chyba zpracování:\r\n" + LastMessageText(log);
    else report = error.empty() ? "Úspěšně dokončeno" : "Chyba zpracování:\r\n" + error;
    return result;
}

bool TSetupWizardModel::Register(std::string& errorText) {
    const TSetupDBParams& db = conf.databases.front();
    const std::string lower = Lower(db.database);
    for (const auto& r : registered_)
        if (r.name == lower) return true;
    if (IsRegisteredAlias(db.alias) || !listLoaded_) return true;
    TSrvDatabaseEntry entry;
    entry.Alias = db.alias;
    entry.Database = db.database;
    entry.Platform = "Firebird";
    entry.CharSet = "WIN1250";
    entry.UserName = db.user;
    entry.SetPassword(db.password);
    // A stored form that the list cannot hold is refused, never cut.
    if (entry.Password.size() > kMaxStoredPasswordLength) {
        errorText = "Heslo je příliš dlouhé pro uložení v seznamu databází serveru; databáze nebyla zaregistrována.";
        return false;
    }
    try {
        SaveServerDatabaseToFile(connListFile_, entry, "", "");
    } catch (const std::exception& e) {
        errorText = e.what();
        return false;
    }
    registered_.push_back({db.alias, lower});
    return true;
}

}  // namespace kx::schemer
