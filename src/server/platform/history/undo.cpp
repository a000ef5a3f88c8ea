// Undo of an object's logged changes: the list of what can be undone (its
// own record "OH", its places "LH", its property values "OPH" and its links
// "ORH", also those that point to it both ways; 3.x databases log only
// places and values), newest first, and the undo itself, which writes the
// logged state back from the newest change down to the chosen one in one
// transaction. The undo's own writes are logged like every other change.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/objects/object_readable.h"
#include "server/platform/objects/object_rights.h"
#include "server/platform/objects/record_rights.h"

namespace kx {

namespace {

// Every logged change of the object :OID, as the undo list shows it.
constexpr const char* kUndoList =
    "select * from ("
    "select cast('OH' as varchar(3)) as PART, H.DHID, H.OP, H.OBJECT_ID, cast(null as integer) as DETAIL_ID, "
    "H.LAST_UPDATE, H.LAST_UPDATE_UN, cast(O.NAME as varchar(255)) as DESCRIPTION, "
    "cast(H.NAME as varchar(255)) as DATA_DESC from OBJECTS_HISTORY H left join OBJECTS O on O.OBJECT_ID=H.OBJECT_ID "
    "where H.OBJECT_ID=:OID "
    "union all select 'LH', H.DHID, H.OP, H.OBJECT_ID, H.PARENT_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, O.NAME, P.NAME "
    "from LOCATION_HISTORY H left join OBJECTS O on O.OBJECT_ID=H.OBJECT_ID left join OBJECTS P on "
    "P.OBJECT_ID=H.PARENT_ID where H.OBJECT_ID=:OID "
    "union all select 'OPH', H.DHID, H.OP, H.OBJECT_ID, H.PROPERTY_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, PR.NAME, "
    "H.DATA from OBJECT_PROPS_HISTORY H left join PROPERTIES PR on PR.PROPERTY_ID=H.PROPERTY_ID where "
    "H.OBJECT_ID=:OID "
    "union all select 'ORH', H.DHID, H.OP, cast(:OID as integer), H.RELATION_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, R.NAME, T.NAME "
    "from OBJECT_RELS_HIST H left join RELATIONS R on R.RELATION_ID=H.RELATION_ID left join OBJECTS T on "
    "T.OBJECT_ID=iif(H.OBJECT_ID_FROM=:OID, H.OBJECT_ID_TO, H.OBJECT_ID_FROM) where H.OBJECT_ID_FROM=:OID or "
    "(H.OBJECT_ID_TO=:OID and H.BIDIRECTIONAL=1)"
    ") U";

// The 3.x history tables draw their ids from generators of their own: the
// list numbers a row by its id and its table (DHID = id * 2, + 1 for a
// place) and orders by the time each row was logged.
constexpr const char* kUndoList3 =
    "select * from ("
    "select cast('OPH' as varchar(3)) as PART, cast(H.RPL_GUID_ID as bigint) * 2 as DHID, 1 as OP, V.OBJECTS_ID as "
    "OBJECT_ID, V.PROPERTIES_ID as DETAIL_ID, H.LAST_UPDATE, H.LAST_UPDATE_UN, cast(P.NAME as varchar(255)) as "
    "DESCRIPTION, cast(H.DATA as varchar(255)) as DATA_DESC from PROPS_HISTORY H join OBJECT_PROPS V on "
    "V.RPL_GUID_DB=H.OBJECT_PROPS_DB and V.RPL_GUID_ID=H.OBJECT_PROPS_ID left join PROPERTIES P on "
    "P.RPL_GUID_DB=V.PROPERTIES_DB and P.RPL_GUID_ID=V.PROPERTIES_ID where V.OBJECTS_DB=:ODB and V.OBJECTS_ID=:OID "
    "union all select 'LH', cast(H.RPL_GUID_ID as bigint) * 2 + 1, 1, H.OBJECTS_ID, H.PARENT_OBJECTS_ID, "
    "H.RPL_LAST_UPDATE, H.LOCATED_UN, O.NAME, P.NAME from LOCATION_HISTORY H left join OBJECTS O on "
    "O.RPL_GUID_DB=H.OBJECTS_DB and O.RPL_GUID_ID=H.OBJECTS_ID left join OBJECTS P on "
    "P.RPL_GUID_DB=H.PARENT_OBJECTS_DB and P.RPL_GUID_ID=H.PARENT_OBJECTS_ID where H.OBJECTS_DB=:ODB and "
    "H.OBJECTS_ID=:OID"
    ") U order by U.LAST_UPDATE desc, U.DHID desc";

// The list of the generation, newest first.
std::string UndoList(bool v4) {
    return v4 ? std::string(kUndoList) + " order by U.DHID desc" : kUndoList3;
}

TRPL_KEY ObjectOf(const StringList& params) {
    TRPL_KEY key;
    ParseKeyValue(ParamValue(params, "key"), key.DbID, key.ID);
    return key;
}

// Binds the object of the list: 4.x its id, 3.x both halves.
void BindObject(TIBSQL& q, const TRPL_KEY& object) {
    q.ParamByName("OID").SetAsInt64(object.ID);
    if (q.FindParam("ODB")) q.ParamByName("ODB").SetAsInt64(object.DbID);
}

void Run(TPlatform& p, const std::string& sql, int64_t dhid) {
    ExecBound(p, sql, {{"DHID", dhid}});
}

// "update <target> set C=(select H.C <logged>), ... <where>" for the
// comma-separated columns: each takes its value from the logged row.
std::string RestoreColumns(const std::string& target, const std::string& columns, const std::string& logged,
                           const std::string& where) {
    std::string sql = "update " + target + " set ";
    size_t start = 0;
    while (start < columns.size()) {
        const size_t comma = columns.find(',', start);
        const std::string column = columns.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (start > 0) sql += ", ";
        sql += column + "=(select H." + column + logged + ")";
        start = comma == std::string::npos ? columns.size() : comma + 1;
    }
    return sql + where;
}

// The same for a 4.x history table whose row :DHID logged the row of key.
std::string RestoreColumns4(const std::string& table, const std::string& history, const std::string& key,
                            const std::string& columns) {
    return RestoreColumns(table, columns, " from " + history + " H where H.DHID=:DHID",
                          " where " + key + "=(select " + key + " from " + history + " where DHID=:DHID)");
}

// The same for a 3.x history table (alias H) whose row :HID names the row
// of the target (alias T) by match; only the rows of the object :ODB, :OID.
std::string RestoreColumns3(const std::string& target, const std::string& history, const std::string& match,
                            const std::string& owner, const std::string& columns) {
    const std::string logged = " from " + history + " H where H.RPL_GUID_ID=:HID and " + match;
    return RestoreColumns(target + " T", columns, logged,
                          " where " + owner + " and exists(select 1" + logged + ")");
}

// Writes back the state one 3.x history row logged.
void UndoOne3(TPlatform& p, const std::string& part, int64_t dhid, const TRPL_KEY& object) {
    const std::string sql =
        part == "OPH"
            ? RestoreColumns3("OBJECT_PROPS", "PROPS_HISTORY",
                              "H.OBJECT_PROPS_DB=T.RPL_GUID_DB and H.OBJECT_PROPS_ID=T.RPL_GUID_ID",
                              "T.OBJECTS_DB=:ODB and T.OBJECTS_ID=:OID", "DATA,DATA_TO,EXTENSION,DATA_BINARY")
            : RestoreColumns3("OBJECTS", "LOCATION_HISTORY",
                              "H.OBJECTS_DB=T.RPL_GUID_DB and H.OBJECTS_ID=T.RPL_GUID_ID",
                              "T.RPL_GUID_DB=:ODB and T.RPL_GUID_ID=:OID",
                              "PARENT_OBJECTS_DB,PARENT_OBJECTS_ID,LEVEL_INDEX");
    ExecBound(p, sql, {{"HID", dhid / 2}, {"ODB", object.DbID}, {"OID", object.ID}});
}

// Writes back the state one 4.x history row logged.
void UndoOne(TPlatform& p, const std::string& part, int64_t op, int64_t dhid) {
    if (part == "OH") {
        if (op != 1) throw EDBError("Undo of a deleted object is not possible");
        Run(p,
            RestoreColumns4("OBJECTS", "OBJECTS_HISTORY", "OBJECT_ID",
                           "CSOL_ID,CLASS_ID,ICON_ID,NAME,NOTE,STATE_FLAG,SYSTEM_FLAG,FLAG_DB,R_SECURED"),
            dhid);
    } else if (part == "LH") {
        Run(p,
            "update OBJECT_TREE T set PARENT_ID=(select PARENT_ID from LOCATION_HISTORY where DHID=:DHID), "
            "ORDER_ID=(select ORDER_ID from LOCATION_HISTORY where DHID=:DHID) where exists(select 1 from "
            "LOCATION_HISTORY H where H.DHID=:DHID and H.OP=1 and H.SOL_ID=T.SOL_ID and H.OBJECT_ID=T.OBJECT_ID)",
            dhid);
    } else if (part == "OPH") {
        if (op == 0)
            Run(p, "delete from OBJECT_PROPS where OPROP_ID=(select OPROP_ID from OBJECT_PROPS_HISTORY where DHID=:DHID)",
                dhid);
        else if (op == 1)
            Run(p,
                RestoreColumns4("OBJECT_PROPS", "OBJECT_PROPS_HISTORY", "OPROP_ID",
                               "DATA,DATA_TO,EXTENSION,REG_LIST_ID,FLAG_DB,STATE_FLAG"),
                dhid);
        else
            Run(p,
                "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION, DATA_BINARY, "
                "REG_LIST_ID, STATE_FLAG, SYSTEM_FLAG, FLAG_DB) select OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, "
                "EXTENSION, DATA_BINARY, REG_LIST_ID, STATE_FLAG, SYSTEM_FLAG, FLAG_DB from OBJECT_PROPS_HISTORY where "
                "DHID=:DHID",
                dhid);
    } else if (part == "ORH") {
        if (op == 0)
            Run(p, "delete from OBJECT_RELS where OREL_ID=(select OREL_ID from OBJECT_RELS_HIST where DHID=:DHID)", dhid);
        else if (op == 1)
            Run(p,
                RestoreColumns4("OBJECT_RELS", "OBJECT_RELS_HIST", "OREL_ID",
                               "OBJECT_ID_FROM,OBJECT_ID_TO,RELATION_ID,BIDIRECTIONAL,STATE_FLAG"),
                dhid);
        else
            Run(p,
                "insert into OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL, "
                "STATE_FLAG, SYSTEM_FLAG) select OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID, BIDIRECTIONAL, "
                "STATE_FLAG, SYSTEM_FLAG from OBJECT_RELS_HIST where DHID=:DHID",
                dhid);
    }
}

struct TStep {
    std::string Part;
    int64_t DHID = 0, Op = 0, Object = 0;
};

}  // namespace

bool TPlatform::GetUndoList(const std::string& params, std::ostream& out, bool asText, std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    const std::string type = ParamValue(list, "type");
    if (type != "object" && type != "full-list" && type != "deleted-list") {
        errorText = "INVALID PARAM type";
        return false;
    }
    if (type != "object") {
        errorText = "NOT_SUPPORTED";
        return false;
    }
    const TRPL_KEY object = ObjectOf(list);
    return RunInOwnTransaction(*this, errorText, true, [&] {
        // The changes of an object the user may not read are not his to see;
        // those of an object no longer there stay listed.
        if (ObjectReadable(*this, object.DbID, object) == TObjectReadable::Denied) throw EDBError(kAccessDenied);
        WriteBoundSelect(*this, UndoList(Is4x()), [&](TIBSQL& q) { BindObject(q, object); }, out, asText);
        return true;
    });
}

bool TPlatform::Undo(const std::string& params, std::ostream& out, std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    if (ParamValue(list, "type") != "object" || ParamValue(list, "from").empty()) {
        errorText = "Invalid parameter list";
        return false;
    }
    const bool v4 = Is4x();
    TRPL_KEY object = ObjectOf(list);
    // 4.x keys name the solution, not a database.
    if (v4) object.DbID = 0;
    const int64_t from = std::strtoll(ParamValue(list, "from").c_str(), nullptr, 10);
    const std::string toText = ParamValue(list, "to");
    const std::optional<int64_t> to =
        toText.empty() ? std::nullopt : std::optional<int64_t>(std::strtoll(toText.c_str(), nullptr, 10));
    return RunInOwnTransaction(*this, errorText, false, [&] {
        CheckObjectWriteRight(*this, object);
        // The steps are read before the first write: the undo's own log rows
        // are not undone. They run from "to" (else the newest) down to "from".
        std::vector<TStep> steps;
        ForEachRow(
            *this, UndoList(v4),
            [&](TIBSQL& q) {
                steps.push_back({q.FieldByName("PART").GetAsTrimString(), q.FieldByName("DHID").GetAsInt64(),
                                 q.FieldByName("OP").GetAsInt64(), q.FieldByName("OBJECT_ID").GetAsInt64()});
            },
            [&](TIBSQL& q) { BindObject(q, object); });
        const auto first = to ? std::find_if(steps.begin(), steps.end(), [&](const TStep& s) { return s.DHID == *to; })
                              : steps.begin();
        const auto last = std::find_if(first, steps.end(), [&](const TStep& s) { return s.DHID == from; });
        if (last == steps.end()) throw EDBError("No matching record found.");
        TDataSetWriter writer(out);
        writer.BeginDocument();
        for (auto step = first; step != last + 1; ++step) {
            if (v4)
                UndoOne(*this, step->Part, step->Op, step->DHID);
            else
                UndoOne3(*this, step->Part, step->DHID, object);
            writer.BeginRow();
            writer.WriteIntegerField("DHID", step->DHID);
            writer.WriteStringField("PART", step->Part);
            writer.WriteIntegerField("OP", step->Op);
            writer.WriteIntegerField("OBJECT_ID", step->Object);
            writer.EndRow();
        }
        writer.EndDocument();
        return true;
    });
}

}  // namespace kx
