// Undo of an object's logged changes (4.x): the list of what can be undone
// (its own record "OH", its places "LH", its property values "OPH" and its
// links "ORH", also those that point to it both ways), newest first, and the
// undo itself, which writes the logged state back from the newest change
// down to the chosen one in one transaction. The undo's own writes are
// logged like every other change.
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/bound_sql.h"
#include "server/platform/dataset_sql.h"
#include "server/platform/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/record_rights.h"
#include "server/platform/sql_text_table.h"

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

// Only the ID half of the key is returned: the statements here find an object by OBJECT_ID alone,
// so the database half is parsed and dropped.
int64_t ObjectOf(const StringList& params) {
    int64_t db = 0, id = 0;
    ParseKeyValue(ParamValue(params, "key"), db, id);
    return id;
}

// DHID is the only parameter of the undo statements. Object, property and link numbers are read
// from the history row itself, so a caller cannot pair a row with the wrong target.
void Run(TPlatform& p, const std::string& sql, int64_t dhid) {
    ExecBound(p, sql, {{"DHID", dhid}});
}

// "update <table> set C=(the logged C), ... where <key>=(the logged key)" for
// the comma-separated columns.
std::string RestoreColumns(const std::string& table, const std::string& history, const std::string& key,
                           const std::string& columns) {
    // For the columns "A,B" the first pass finds the comma at 1, takes "A" and moves start to 2.
    // The second finds no comma, takes "B" and sets start to the length, 3, which ends the loop. A
    // start above 0 is also what puts ", " between two assignments.
    std::string sql = "update " + table + " set ";
    size_t start = 0;
    while (start < columns.size()) {
        const size_t comma = columns.find(',', start);
        const std::string column = columns.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (start > 0) sql += ", ";
        sql += column + "=(select H." + column + " from " + history + " H where H.DHID=:DHID)";
        start = comma == std::string::npos ? columns.size() : comma + 1;
    }
    // If the target row no longer exists, the key matches nothing and the update changes no row.
    // The same holds when the history row is gone, because the inner select then gives null.
    return sql + " where " + key + "=(select " + key + " from " + history + " where DHID=:DHID)";
}

// Writes back the state one history row logged.
void UndoOne(TPlatform& p, const std::string& part, int64_t op, int64_t dhid) {
    // An object's own record can only be set back to earlier column values. Any other operation
    // throws, which ends the loop in Undo, so the older steps after it are not run.
    if (part == "OH") {
        if (op != 1) throw EDBError("Undo of a deleted object is not possible");
        Run(p,
            RestoreColumns("OBJECTS", "OBJECTS_HISTORY", "OBJECT_ID",
                           "CSOL_ID,CLASS_ID,ICON_ID,NAME,NOTE,STATE_FLAG,SYSTEM_FLAG,FLAG_DB,R_SECURED"),
            dhid);
    } else if (part == "LH") {
        // The place is found by solution and object, not by parent, because the parent is the
        // value being put back. The exists test is needed: without it the update would reach every
        // row of OBJECT_TREE. It also demands OP=1, so for another operation the statement matches
        // nothing.
        Run(p,
            "update OBJECT_TREE T set PARENT_ID=(select PARENT_ID from LOCATION_HISTORY where DHID=:DHID), "
            "ORDER_ID=(select ORDER_ID from LOCATION_HISTORY where DHID=:DHID) where exists(select 1 from "
            "LOCATION_HISTORY H where H.DHID=:DHID and H.OP=1 and H.SOL_ID=T.SOL_ID and H.OBJECT_ID=T.OBJECT_ID)",
            dhid);
    } else if (part == "OPH") {
        // The operation picks the opposite write: 0 (the value was added) deletes it, 1 (changed)
        // restores the logged columns, and the rest (deleted) insert the row again. The insert
        // reuses the logged OPROP_ID, so older history rows of the same value, undone afterwards,
        // still find it.
        if (op == 0)
            Run(p, "delete from OBJECT_PROPS where OPROP_ID=(select OPROP_ID from OBJECT_PROPS_HISTORY where DHID=:DHID)",
                dhid);
        else if (op == 1)
            Run(p,
                RestoreColumns("OBJECT_PROPS", "OBJECT_PROPS_HISTORY", "OPROP_ID",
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
        // Links follow the same three cases, keyed by OREL_ID. The row is restored with both of
        // its ends, so undoing a link that points to the object also writes a row that starts at
        // another object.
        if (op == 0)
            Run(p, "delete from OBJECT_RELS where OREL_ID=(select OREL_ID from OBJECT_RELS_HIST where DHID=:DHID)", dhid);
        else if (op == 1)
            Run(p,
                RestoreColumns("OBJECT_RELS", "OBJECT_RELS_HIST", "OREL_ID",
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

// Undo fills this by position from a braced list, so the order of the fields matters. The last
// three share one type, and swapping them would still compile.
struct TStep {
    std::string Part;
    int64_t DHID = 0, Op = 0, Object = 0;
};

}  // namespace

// Lists the changes without touching them. The DHID values shown here are what Undo takes as
// "from" and "to".
bool TPlatform::GetUndoList(const std::string& params, std::ostream& out, bool asText, std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    const std::string type = ParamValue(list, "type");
    // An unknown type and a known but unsupported one get different answers: "full-list" passes
    // this test and is refused below with NOT_SUPPORTED, while "abc" stops here with INVALID PARAM
    // type.
    if (type != "object" && type != "full-list" && type != "deleted-list") {
        errorText = "INVALID PARAM type";
        return false;
    }
    if (!Is4x() || type != "object") {
        errorText = "NOT_SUPPORTED";
        return false;
    }
    const int64_t object = ObjectOf(list);
    return RunInOwnTransaction(*this, errorText, true, [&] {
        // kUndoList wraps its union as the derived table U, so an order or a condition can be
        // appended as plain text and applies to all four parts at once. Undo builds on the same
        // text, which keeps its steps in line with what was listed.
        TBoundSQL select(*this, std::string(kUndoList) + " order by U.DHID desc", {{"OID", object}});
        TIBSQL& q = select.Run();
        if (asText)
            WriteSQLResultAsText(q, out, 0);
        else
            WriteDataSetStream(q, out, 0, 0);
        q.Close();
        return true;
    });
}

// Undoes a range of changes and reports each one to out. The parameters are checked before the
// database version, so an incomplete request gets the same text on 3.x and 4.x.
bool TPlatform::Undo(const std::string& params, std::ostream& out, std::string& errorText) {
    errorText.clear();
    const StringList list = ParseParamsText(params);
    if (ParamValue(list, "type") != "object" || ParamValue(list, "from").empty()) {
        errorText = "Invalid parameter list";
        return false;
    }
    if (!Is4x()) {
        errorText = "NOT_SUPPORTED";
        return false;
    }
    const int64_t object = ObjectOf(list);
    const int64_t from = std::strtoll(ParamValue(list, "from").c_str(), nullptr, 10);
    const std::string toText = ParamValue(list, "to");
    // Without "to" the range is open upwards, as far as 2147483647. Both ends are included:
    // from=120 and to=125 takes rows 120 and 125 as well.
    const int64_t to = toText.empty() ? INT32_MAX : std::strtoll(toText.c_str(), nullptr, 10);
    return RunInOwnTransaction(*this, errorText, false, [&] {
        // The right to write is checked first, inside the transaction, before any step is read or
        // applied.
        CheckObjectWriteRight(*this, {0, object});
        // The steps are read before the first write: the undo's own log rows are not undone.
        std::vector<TStep> steps;
        // Descending order is essential. If one value was changed at 122 and again at 125, writing
        // back 125 and then 122 leaves the state from before 122; ascending order would end with
        // the state between the two changes.
        ForEachRow(
            *this, std::string(kUndoList) + " where U.DHID>=:FROM and U.DHID<=:TO order by U.DHID desc",
            [&](TIBSQL& q) {
                steps.push_back({q.FieldByName("PART").GetAsTrimString(), q.FieldByName("DHID").GetAsInt64(),
                                 q.FieldByName("OP").GetAsInt64(), q.FieldByName("OBJECT_ID").GetAsInt64()});
            },
            [&](TIBSQL& q) {
                q.ParamByName("OID").SetAsInt64(object);
                q.ParamByName("FROM").SetAsInt64(from);
                q.ParamByName("TO").SetAsInt64(to);
            });
        TDataSetWriter writer(out);
        writer.BeginDocument();
        for (const TStep& step : steps) {
            // The report row comes after the write, so a step that throws adds no row of its own.
            UndoOne(*this, step.Part, step.Op, step.DHID);
            writer.BeginRow();
            writer.WriteIntegerField("DHID", step.DHID);
            writer.WriteStringField("PART", step.Part);
            writer.WriteIntegerField("OP", step.Op);
            // For a link this is the object that was asked for, even where the link starts at
            // another one, because the list selects :OID in that column.
            writer.WriteIntegerField("OBJECT_ID", step.Object);
            writer.EndRow();
        }
        writer.EndDocument();
        return true;
    });
}

}  // namespace kx
