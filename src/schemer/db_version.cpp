#include "schemer/db_version.h"

#include <algorithm>

#include "common/records/db_version_sql.h"
#include "schemer/db_session.h"
#include "schemer/installer_log.h"
#include "schemer/schema_sql.h"
#include "schemer/setup_params.h"

namespace kx::schemer {

namespace {

using TColumnValues = std::vector<std::pair<std::string, std::string>>;

void Override(TColumnValues& row, const std::string& name, const std::string& value) {
    for (auto& [n, v] : row) {
        if (n == name) {
            v = value;
            return;
        }
    }
    row.emplace_back(name, value);
}

// Rewrites DBVERSION with one value changed. failText names the step in the log.
bool RewriteDbVersion(TDbSession& db, const TColumnValues& values, TQV_Logger& log, const std::string& failText) {
    bool executing = false;
    try {
        bool done = false;
        db.InOwnTransaction([&] {
            TColumnValues row = db.FirstRow("SELECT * FROM DBVERSION");
            if (row.empty()) return;
            executing = true;
            if (db.HasRow(kIsDbVersionTableSql)) {
                TIBSQL& q = db.Query();
                for (const auto& [column, value] : values) {
                    q.Close();
                    q.SetSQL("update DBVERSION set " + CheckIdentifier(column, "column") + " = :VAL");
                    q.Prepare();
                    q.ParamByName("VAL").SetAsString(value);
                    q.ExecQuery();
                    q.Close();
                }
            } else {
                for (const auto& [column, value] : values) Override(row, column, value);
                db.Exec(DbVersionProcedureSql(row));
            }
            done = true;
        });
        return done;
    } catch (const std::exception& e) {
        db.RollbackQuietly();
        log.LogException(e, 0, executing ? "Nelze aktualizovat proceduru DBVERSION" : failText);
        return false;
    }
}

const char* const kPurgeStatements[] = {
    "delete from objects ox   where exists(   select ot.OBJECT_ID from OBJECT_TREE ot join OBJECTS o   on "
    "o.OBJECT_ID = ot.PARENT_ID   where ot.OBJECT_ID = ox.OBJECT_ID and o.CLASS_ID = -9999   )",
    "delete from OBJECTS_HISTORY oh   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
    "oh.OBJECT_ID   )",
    "delete from LOCATION_HISTORY lh   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
    "lh.OBJECT_ID   )",
    "delete from LOCATION_HISTORY lh   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
    "lh.PARENT_ID   )",
    "delete from OBJECT_PROPS_HISTORY oph   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
    "oph.OBJECT_ID   )",
    "delete from OBJECT_RELS_HIST orh   where orh.OBJECT_ID_FROM is not null   and not exists(   select 1 from "
    "OBJECTS o   where orh.OBJECT_ID_FROM = o.OBJECT_ID   )",
    "delete from OBJECT_RELS_HIST orh   where orh.OBJECT_ID_TO is not null   and not exists(   select 1 from "
    "OBJECTS o   where orh.OBJECT_ID_TO = o.OBJECT_ID   )",
    "delete from OBJ_REL_PROPS_HIST orph   where not exists(   select 1 from OBJECT_RELS orel   where "
    "orel.OREL_ID = orph.OREL_ID   )",
};

void SetPurgeTriggers(TDbSession& db, bool active) {
    const char* state = active ? " ACTIVE" : " INACTIVE";
    db.InOwnTransaction([&] {
        db.Exec(std::string("ALTER TRIGGER OBJECTS_BD_SECURE") + state);
        db.Exec(std::string("ALTER TRIGGER OBJECTS_AD") + state);
    });
}

// Sample objects go when a database becomes a sample one; the delete
// triggers are on again afterwards whatever happened.
bool PurgeSampleObjects(TDbSession& db, TQV_Logger& log) {
    bool ok = true;
    try {
        SetPurgeTriggers(db, false);
        db.InOwnTransaction([&] {
            for (const char* sql : kPurgeStatements) db.Exec(sql);
        });
    } catch (const std::exception& e) {
        db.RollbackQuietly();
        log.LogException(e, 0, "Nastavení DbType selhalo.");
        ok = false;
    }
    try {
        SetPurgeTriggers(db, true);
    } catch (const std::exception& e) {
        db.RollbackQuietly();
        log.LogException(e, 0, "Nastavení DbType selhalo.");
        ok = false;
    }
    return ok;
}

}  // namespace

bool SetDatabaseVersion(TDbSession& db, const std::string& version, TSchemer_Conf& conf,
                        const TProgressCallback& progress, TQV_Logger& log) {
    return RewriteDbVersion(db, {{"DBVERSION", version}}, log, "Nastavení DbVersion selhalo.");
}

bool SetDatabaseUse(TDbSession& db, TSchemer_Conf& conf, TQV_Logger& log, const TProgressCallback& progress) {
    if (conf.currentUse == conf.targetUse) return true;
    if (!RewriteDbVersion(db, {{"DBTYPE", conf.targetUse}}, log, "Nastavení DbType selhalo.")) return false;
    if (conf.targetUse == "SMP") return PurgeSampleObjects(db, log);
    return true;
}

bool KeepDbVersion(TDbSession& db, const std::string& version, const std::string& use, TQV_Logger& log) {
    TColumnValues row;
    try {
        db.InOwnTransaction([&] { row = db.FirstRow("SELECT * FROM DBVERSION"); });
    } catch (const std::exception& e) {
        db.RollbackQuietly();
        log.LogException(e, 0, "Nastavení DbVersion selhalo.");
        return false;
    }
    auto value = [&](const std::string& name) {
        for (const auto& [n, v] : row)
            if (n == name) return v;
        return std::string();
    };
    if (value("DBVERSION") == version && value("DBTYPE") == use) return true;
    log.LogLevel(TLogMsgType::WARNING, "Procedura DBVERSION byla přepsána (" + value("DBVERSION") + ", " +
                                           value("DBTYPE") + "), obnovuji " + version + ", " + use + ".");
    return RewriteDbVersion(db, {{"DBVERSION", version}, {"DBTYPE", use}}, log, "Nastavení DbVersion selhalo.");
}

bool CheckDbVersion(TDbSession& db, const std::vector<std::string>& supported, TDbVersionInfo& info,
                    std::string& errorText) {
    info = {};
    if (!db.Transaction().TryStartTransaction(errorText)) return false;
    try {
        TIBSQL& q = db.Query();
        q.Close();
        q.SetSQL("select * from DBVERSION");
        q.ExecQuery();
        if (q.GetOpen() && !q.GetEOF()) {
            info.version = q.FieldByName("DBVERSION").GetAsTrimString();
            if (q.GetFieldIndex("DBTYPE") >= 0) info.use = q.FieldByName("DBTYPE").GetAsTrimString();
        }
    } catch (const std::exception&) {
        errorText = "DBVERSION not found";
    }
    db.RollbackQuietly();
    if (!errorText.empty()) return false;
    return std::find(supported.begin(), supported.end(), info.version) != supported.end();
}

std::string UseDisplayName(const std::string& use) {
    if (use == "DATA") return "Ostrá";
    if (use == "SMP") return "Příkladová";
    if (use == "TEST") return "Testovací";
    return "Ostatní";
}

}  // namespace kx::schemer
