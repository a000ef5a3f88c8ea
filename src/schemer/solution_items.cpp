#include "schemer/solution_items.h"

#include <charconv>

#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/solution_log.h"
#include "server/db/ib_sql.h"

namespace kx::schemer {

namespace {

void RunStatement(TIBSQL& sql, const std::string& text) {
    sql.Close();
    sql.SetSQL(text);
    sql.Prepare();
    sql.ExecQuery();
    sql.Close();
}

bool IsInteger(const std::string& text) {
    int64_t v = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    return !text.empty() && ec == std::errc() && ptr == text.data() + text.size();
}

const char* const kTriggersOff[] = {"ALTER TRIGGER OBJECTS_BD_SECURE INACTIVE", "ALTER TRIGGER OBJECTS_AD INACTIVE"};
const char* const kTriggersOn[] = {"ALTER TRIGGER OBJECTS_BD_SECURE ACTIVE", "ALTER TRIGGER OBJECTS_AD ACTIVE"};

std::vector<std::string> SampleDeletes(const std::string& solId) {
    auto orphans = [](const std::string& table, const std::string& alias, const std::string& condition) {
        return "delete from " + table + " " + alias + "   where not exists(   select 1 from OBJECTS o   where " +
               condition + "   )";
    };
    return {
        "delete from objects ox   where exists(   select ot.OBJECT_ID from OBJECT_TREE ot join OBJECTS o   on "
        "o.OBJECT_ID = ot.PARENT_ID   where ot.SOL_ID=" +
            solId + " and ot.OBJECT_ID = ox.OBJECT_ID and o.CLASS_ID = -9999   )",
        orphans("OBJECTS_HISTORY", "oh", "o.OBJECT_ID = oh.OBJECT_ID"),
        orphans("LOCATION_HISTORY", "lh", "o.OBJECT_ID = lh.OBJECT_ID"),
        orphans("LOCATION_HISTORY", "lh", "o.OBJECT_ID = lh.PARENT_ID"),
        orphans("OBJECT_PROPS_HISTORY", "oph", "o.OBJECT_ID = oph.OBJECT_ID"),
        "delete from OBJECT_RELS_HIST orh   where orh.OBJECT_ID_FROM is not null   and not exists(   select 1 from "
        "OBJECTS o   where orh.OBJECT_ID_FROM = o.OBJECT_ID   )",
        "delete from OBJECT_RELS_HIST orh   where orh.OBJECT_ID_TO is not null   and not exists(   select 1 from "
        "OBJECTS o   where orh.OBJECT_ID_TO = o.OBJECT_ID   )",
        "delete from OBJ_REL_PROPS_HIST orph   where not exists(   select 1 from OBJECT_RELS orel   where "
        "orel.OREL_ID = orph.OREL_ID   )",
    };
}

// Sample objects of a solution go before its sample data come in; the
// triggers that guard deletes are off meanwhile and always on again after.
void RemoveSampleObjects(TIBSQL& sql, const std::string& solId) {
    TIBTransaction& tr = *sql.Transaction;
    const bool wasActive = tr.GetInTransaction();
    if (wasActive) tr.Commit();
    tr.StartTransaction();
    for (const char* s : kTriggersOff) RunStatement(sql, s);
    tr.Commit();
    tr.StartTransaction();
    auto reactivate = [&] {
        tr.Commit();
        tr.StartTransaction();
        for (const char* s : kTriggersOn) RunStatement(sql, s);
        tr.Commit();
        if (wasActive) tr.StartTransaction();
    };
    try {
        for (const auto& s : SampleDeletes(solId)) RunStatement(sql, s);
    } catch (...) {
        reactivate();
        throw;
    }
    reactivate();
}

}  // namespace

std::vector<std::string> SolutionIds(const TSolutions& root, TSolutionRows rows) {
    std::vector<std::string> ids;
    for (size_t i = 0; i < root.Count(); ++i) {
        const TBaseDataNode& child = root.Child(i);
        if (child.IsTable()) continue;
        const auto& record = static_cast<const TDataNode&>(child);
        const std::string tag = record.GetTag();
        bool taken = tag == "SOL";
        if (rows == TSolutionRows::SolClass) taken = taken && record.ElementName() == "SOL";
        if (rows == TSolutionRows::PlainRecords) taken = taken && !FindNodeClass(record.ElementName());
        if (rows == TSolutionRows::SolOrSolution) taken = taken || tag == "SOLUTION";
        const std::string id = record.Value("SOL_ID").value_or("");
        if (taken && IsInteger(id)) ids.push_back(id);
    }
    return ids;
}

bool TSMP_SolutionNode::make(TIBSQL& sql) {
    const TSchemer_Conf& conf = GetConf();
    const std::string solId = Value("SOL_ID").value_or("");
    if (conf.importKind == "DATA" && conf.targetUse == "SMP" && solId != "0") {
        if (!IsInteger(solId)) {
            GetLogger().LogLevel(TLogMsgType::ERROR, GetCaption() + " Neplatná hodnota pro SOL_ID! (" + solId + ")");
            return false;
        }
        RemoveSampleObjects(sql, solId);
    }
    return InstallGeneral(sql);
}

bool TObjectNode::make(TIBSQL& sql) {
    int64_t id = 0;
    try {
        id = ReadId(GetCaption() + " ");
    } catch (const std::exception& e) {
        GetLogger().LogException(e, 0, "Vnitřní chyba - neočekávaná vyjímka v " + GetTag() + ".make");
        return false;
    }
    sql.SetSQL("");
    if (id <= 0 || Value("SYSTEM_FLAG").value_or("") != "0") return InstallGeneral(sql);
    return InstallUserObject(sql, id);
}

// A user object is never updated: on a collision it gets the next
// generator value, and the document's references follow it.
bool TObjectNode::InstallUserObject(TIBSQL& sql, int64_t id) {
    TQV_Logger& log = GetLogger();
    TFlags f;
    if (!CheckUpdate(sql, id, f)) {
        log.LogLevel(TLogMsgType::ERROR, GetCaption() + " Vnitřní chyba TDataNode.CheckUpdate.");
        return false;
    }
    TLogBlockGuard block(log, GetCaption());
    log.LogLevel(TLogMsgType::WARNING, "Zákaznický záznam (ID>0)");
    try {
        int64_t newId = id;
        if (f.keyFound) {
            Table().AfterInstall(sql);
            newId = NextId(sql, 1);
            RootOf(*this).RemapField("", "OBJECT_ID", std::to_string(newId), std::to_string(id));
            log.Log("Zmena OBJECT_ID z " + std::to_string(id) + " na " + std::to_string(newId));
        } else {
            log.Log("Záznam bude vložen.");
        }
        return RunStatement(sql, BuildInsertSQL(newId), true);
    } catch (const std::exception& e) {
        log.LogException(e, 0, "Vnitřní chyba - neočekávaná vyjímka v " + GetTag() + ".make");
        return false;
    }
}

int TObjectTreeNodes::RemapField(const std::string&, const std::string& column, const std::string& newValue,
                                 const std::string& oldValue) {
    if (column != "OBJECT_ID") return 0;
    int changed = 0;
    for (size_t i = 0; i < Count(); ++i) {
        if (Child(i).IsTable()) continue;
        auto& record = static_cast<TDataNode&>(Child(i));
        bool hit = false;
        for (const char* name : {"OBJECT_ID", "PARENT_ID"}) {
            if (record.Value(name) != oldValue) continue;
            record.SetOverride(name, newValue);
            hit = true;
        }
        changed += hit ? 1 : 0;
    }
    return changed;
}

bool TModelNodes::InstallItems(const std::string& itemName, TIBSQL& sql) {
    if (!parent_ || parent_->Parent()) throw EAssertionFailed("Model table " + element_ + " is not under the root.");
    TSchemer_Conf& conf = GetConf();
    TQV_Logger& log = GetLogger();
    if (CountsUserRecords()) {
        conf.userRecordsFound = false;
        std::string list;
        for (const auto& id : SolutionIds(RootOf(*this), TSolutionRows::AnySol)) list += (list.empty() ? "" : ", ") + id;
        try {
            TIBSQL q(sql.Database, sql.Transaction);
            q.SetSQL("select count(*) as CNT from objects o join object_tree ot\r\n  on ot.SOL_ID in (" + list +
                     ") and ot.OBJECT_ID=o.OBJECT_ID\r\nwhere SYSTEM_FLAG=0");
            q.Prepare();
            q.ExecQuery();
            conf.userRecordsFound = !q.Eof() && q.Fields(0).GetAsInt64() > 0;
        } catch (const std::exception& e) {
            log.LogException(e, 0, "Selhalo načtení počtu objektů.");
            return true;
        }
    }
    if (conf.sampleData) {
        log.Log("Import modelových dat NEbude proveden (" + table_ + "), budou nahrány příkladová data.");
        return true;
    }
    if (conf.userRecordsFound) {
        log.Log("Import modelových dat NEbude proveden (" + table_ + "), byly nalezeny uživatelské záznamy.");
        return true;
    }
    return TDataNodes::InstallItems(itemName, sql);
}

}  // namespace kx::schemer
