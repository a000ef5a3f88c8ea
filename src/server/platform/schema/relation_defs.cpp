// Relation definitions: reads (with their relation properties on 4.x) and
// the deletes of definitions (recycle bin or for good).
#include <ostream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/nested_dataset.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

// The statement ends at an open comparison, which the caller must finish. On 4.x one id does it:
// RELATION_ID= plus 7. On 3.x the caller must also append the RPL_GUID_ID half, or the statement
// would touch the relations of a whole RPL_GUID_DB. Without purge the row stays and only gets
// STATE_FLAG 1.
std::string RelationDelete(bool v4, bool purge) {
    const std::string head = purge ? "DELETE FROM RELATIONS" : "UPDATE RELATIONS SET STATE_FLAG=1";
    return head + (v4 ? " WHERE RELATION_ID=" : " WHERE RPL_GUID_DB=");
}

// The keys of both kinds share one list in the order given. The flags tell GetRelations which
// column the keys are for, and it tests relationKeys before classKeys.
struct TRelationParams {
    TRPL_KEYS keys;
    bool relationKeys = false, classKeys = false;
};

// Items "name=db,id" or "name=id"; a value that is no key fails.
bool ReadRelationParams(const std::string& params, TRelationParams& read) {
    for (const std::string& item : ParseParamsText(params)) {
        const size_t eq = item.find('=');
        // An item without "=" is skipped, not refused; only a value that does not parse as a key
        // fails the whole list.
        if (eq == std::string::npos) continue;
        TRPL_KEY key;
        if (!ParseKeyText(std::string_view(item).substr(eq + 1), key)) return false;
        read.keys.push_back(key);
        const std::string name = item.substr(0, eq);
        // Both tests ask for a prefix at position 0, so "ckey_1" does not count as "key". For
        // example "key1=15" gives the key 0,15 and sets relationKeys, while "ckey_1=2,7" gives 2,7
        // and sets classKeys. Other names add their key but set no flag.
        if (name.rfind("key", 0) == 0) read.relationKeys = true;
        if (name.rfind("ckey_", 0) == 0) read.classKeys = true;
    }
    return true;
}

void WriteRelationsWithProperties(TPlatform& p, TDataSetWriter& writer) {
    // The property's unit, unless the relation's own row carries one.
    const std::string unit = TableHasColumn(p, "RELATION_PROPS", "EXTENSION") ? "" : " p.EXTENSION,";
    // Runs one further select per relation. The relation's row is left open so that its properties
    // go inside it as RPROP rows, and EndRow closes it only after the last of them.
    ForEachRow(p, "select * from relations", [&](TIBSQL& relation) {
        WriteDataSetRowXML(writer, relation, false, false);
        ForEachRow(p,
                   "SELECT rp.*, p.NAME, p.KIND, P.SPECIAL_KIND," + unit + " p.FIXED_VALUES FROM RELATION_PROPS rp "
                   "join PROPERTIES p on p.PROPERTY_ID=rp.PROPERTY_ID where rp.RELATION_ID=" +
                       SqlInt(relation.FieldByName("RELATION_ID").GetAsInt64()),
                   [&](TIBSQL& property) { WriteDataSetRowXML(writer, property, false, true, "RPROP"); });
        writer.EndRow();
    });
}

}  // namespace

bool TPlatform::GetRelations(std::ostream& out, const std::string& params, bool asText, std::string& message) {
    message.clear();
    TRelationParams read;
    if (!ReadRelationParams(params, read)) {
        message = kInvalidParameterList;
        return false;
    }
    // The warning is kept apart from message because SqlSelect gets message for its own error
    // text. It is copied over only after success, so a true result with a message means that the
    // key list was cut.
    std::string warning, sql;
    const TRPL_KEYS& keys = read.keys;
    // On 3.x the names of the parameters play no part: no key lists the relations of state 0, one
    // key goes to the procedure by key, and more keys become conditions on relations_all.
    if (!Is4x()) {
        if (keys.empty())
            sql = "select * from relations_by_state(0)";
        else if (keys.size() == 1)
            sql = "select * from relations_by_key(" + SqlKey(keys[0]) + ")";
        else
            sql = "select * from relations_all where " + KeyConditions3(keys, warning);
    } else if (keys.empty()) {
        // Only the 4.x read of the whole list as a document nests the properties. As text, or with
        // keys, the result is a flat select without them. Neither form of the whole list filters
        // on the state, so recycled relations are included.
        if (!asText) return WriteNestedDocument(*this, &out, message, [&](TDataSetWriter& w) {
            WriteRelationsWithProperties(*this, w);
        });
        sql = "select * from relations";
    } else if (read.relationKeys) {
        sql = "select * from relations where (" + IdConditions4(keys, "RELATION_ID", warning) + ")";
    } else if (read.classKeys) {
        // Each class key needs both halves, as in "cr.CSOL_ID=2 and cr.CLASS_ID=7". "and" binds
        // tighter than "or", so the pairs need no parentheses of their own, but the whole list
        // does, because it follows the state test.
        std::string where;
        for (size_t i = 0; i < keys.size() && i < kMaxListedKeys; ++i)
            where += std::string(i ? " or " : "") + "cr.CSOL_ID=" + SqlInt(keys[i].DbID) +
                     " and cr.CLASS_ID=" + SqlInt(keys[i].ID);
        if (keys.size() > kMaxListedKeys) warning = kFirst256;
        // Without distinct, a relation used by two of the listed classes would come back twice.
        sql = "select distinct r.* from relations r join class_rels cr on cr.relation_id=r.relation_id where "
              "r.state_flag=0 and (" + where + ")";
    } else {
        // On 4.x keys alone do not say what they identify, so a list in which no name starts with
        // "key" or "ckey_" is refused.
        message = "INVALID PARAMS getRelations " + params;
        return false;
    }
    if (!SqlSelect(sql, out, message, asText)) return false;
    message = warning;
    return true;
}

bool TPlatform::GetRelationsByThemes(std::string_view input, std::ostream& out, bool asText, std::string& message) {
    message.clear();
    // On 4.x the themes in the input are not read: every relation of state 0 is returned.
    if (Is4x()) return SqlSelect("select * from relations where state_flag=0", out, message, asText);
    const std::string themes(input);
    std::string sql;
    // Each theme of the input gets its own select by this callback, and ThemeUnion3 puts them
    // together in sql. Input that it refuses ends here, before a statement runs.
    if (!ThemeUnion3(
            &themes,
            [](const std::string& theme) {
                return "select * from relations_by_theme(" + theme + ") where state_flag=0";
            },
            {}, sql)) {
        message = kInvalidRecordList;
        return false;
    }
    return SqlSelect(sql, out, message, asText);
}

// On 4.x only key.ID selects the relation, while 3.x hands both halves to the procedure. The two
// results also differ in columns: the 4.x one identifies a row by RPROP_ID and PROPERTY_ID.
bool TPlatform::GetRelationProperties(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message) {
    return SqlSelect(
        Is4x() ? "select rp.RPROP_ID, p.PROPERTY_ID,p.LAST_UPDATE,p.NAME,p.KIND,p.SPECIAL_KIND,rp.DATA, rp.DATA_TO, "
                 "p.EXTENSION, p.FIXED_VALUES,p.NOTE, (p.STATE_FLAG) as STATE_FLAG, rp.SC_FLAG ,p.SYSTEM_FLAG,"
                 "p.FLAG_DB from PROPERTIES p join RELATION_PROPS rp on p.PROPERTY_ID=rp.PROPERTY_ID and "
                 "rp.RELATION_ID=" + SqlInt(key.ID)
               : "select RPL_GUID_DB,RPL_GUID_ID,NAME,KIND,SPECIAL_KIND,DATA,DATA_TO,EXTENSION,RP_SYSTEM_FLAG,"
                 "RP_SC_FLAG from properties_for_relation(" + SqlKey(key) + ")",
        out, message, asText);
}

bool TPlatform::GetRelationThemes(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message) {
    // The condition 0=1 never holds, so a 4.x caller gets a valid result without rows instead of
    // an error.
    return SqlSelect(Is4x() ? std::string("select * from DUAL where 0=1")
                            : "select RPL_GUID_DB,RPL_GUID_ID from themes_for_relation(" + SqlKey(key) + ")",
                     out, message, asText);
}

bool TPlatform::DeleteRelations(std::string_view input, std::ostream* out, bool purge, int& count,
                                std::string& message) {
    count = 0;
    // Created before the batch and destroyed after it, so the rows of all deleted keys land in one
    // document, which is closed even when the batch fails.
    TDeletedKeysDocument document(out);
    const bool v4 = Is4x();
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        const std::string sql = RelationDelete(v4, purge);
        const bool done =
            v4 ? SqlExecRecord4(sql + ":RELATION_ID", "STATE_FLAG", row, ",RELATION_ID", &key, result)
               : SqlExecRecord4(sql + ":RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID", "STATE_FLAG", row, "RPL_GUID_DB,RPL_GUID_ID",
                                &key, result);
        // A failed row leaves here, before the count and the document, so both hold only relations
        // whose statement succeeded.
        if (!RecordStatementDone(done, result, failure)) return false;
        ++count;
        WriteDeletedKey(document.Writer(), v4, "RELATION_ID", key);
        return true;
    });
}

bool TPlatform::DeleteRelation(const TRPL_KEY& key, std::string& message, bool purge) {
    return ExecSingleRecordStatement(
        *this,
        RelationDelete(Is4x(), purge) +
            (Is4x() ? SqlInt(key.ID) : SqlInt(key.DbID) + " AND RPL_GUID_ID=" + SqlInt(key.ID)),
        message);
}

}  // namespace kx
