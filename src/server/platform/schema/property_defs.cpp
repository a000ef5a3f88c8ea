// Property definitions, their value lists and themes, the code lists, and
// the deletes of definitions (recycle bin or for good).
#include <ostream>
#include <string>

#include "common/records/dataset_writer.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/nested_dataset.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

constexpr const char* kFullTextColumn =
    "(select 1 from CONF_OP_TXT cop where cop.PROPERTY_ID=p.PROPERTY_ID) as FullText";
constexpr const char* kNeeds4003 = "unsupported database version, required database version 4003+";

// The definition statement of a delete by generation and Purge; the
// single delete appends its key, the batch binds it.
std::string PropertyDelete(bool v4, bool purge) {
    const std::string head = purge ? "DELETE FROM PROPERTIES" : "UPDATE PROPERTIES SET STATE_FLAG=1";
    return head + (v4 ? " WHERE PROPERTY_ID=" : " WHERE RPL_GUID_DB=");
}

}  // namespace

bool TPlatform::FullTextTableExists() {
    try {
        return SelectValue("SELECT 1 FROM RDB$RELATIONS where RDB$RELATION_NAME='OBJECT_PROPS_TXT'") == "1";
    } catch (const std::exception&) {
        return false;
    }
}

bool TPlatform::GetProperties(std::ostream& out, const TRPL_KEYS* keys, bool asText, std::string& message) {
    message.clear();
    std::string warning;
    std::string sql;
    const bool many = keys && keys->size() > 1;
    if (!Is4x()) {
        if (!keys || keys->empty())
            sql = "select * from properties_by_state(0)";
        else if (!many)
            sql = "select * from properties_by_key(" + SqlKey((*keys)[0]) + ")";
        else
            sql = "select * from properties_all where " + KeyConditions3(*keys, warning);
    } else {
        sql = std::string("select p.*") + (FullTextTableExists() ? std::string(", ") + kFullTextColumn : "") +
              " from properties p ";
        if (keys && !keys->empty()) sql += "where " + IdConditions4(*keys, "property_id", warning);
    }
    if (!SqlSelect(sql, out, message, asText)) return false;
    message = warning;
    return true;
}

bool TPlatform::GetPropertiesByThemes(std::string_view input, std::ostream& out, bool asText, std::string& message) {
    message.clear();
    if (Is4x()) return SqlSelect("select p.* from properties p", out, message, asText);
    const std::string themes(input);
    std::string sql;
    if (!ThemeUnion3(
            &themes,
            [](const std::string& theme) {
                return "select * from properties_by_theme(" + theme + ") where state_flag=0";
            },
            {}, sql)) {
        message = kInvalidRecordList;
        return false;
    }
    return SqlSelect(sql, out, message, asText);
}

bool TPlatform::GetPropertyValues(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message) {
    return SqlSelect(Is4x() ? "select pv.* from property_values pv where property_id=" + SqlInt(key.ID) +
                                  " order by order_id"
                            : "select * from property_values_for_property(" + SqlKey(key) + ")",
                     out, message, asText);
}

bool TPlatform::GetPropertyThemes(const TRPL_KEY& key, std::ostream& out, bool asText, std::string& message) {
    return SqlSelect(Is4x() ? std::string("select * from dual where 0=1")
                            : "select RPL_GUID_DB,RPL_GUID_ID from themes_for_property(" + SqlKey(key) + ")",
                     out, message, asText);
}

bool TPlatform::GetRegListTypes(std::ostream& out, std::string& message) {
    message.clear();
    if (!Is4x() || !IsDBVersionAtLeast(4, 0, 0, 3)) {
        message = kNeeds4003;
        return false;
    }
    return WriteNestedDocument(
        *this, &out, message,
        [&](TDataSetWriter& writer) {
            WriteRowsWithChildren(*this, writer, "select * from REG_TYPES", [&](TIBSQL& type) {
                WriteNestedRows(*this, writer, "REG_LIST_SUBTYPES",
                                "select * from REG_SUBTYPES where TYPE_ID=" +
                                    SqlInt(type.FieldByName("TYPE_ID").GetAsInt64()));
            });
        },
        "REG_LIST_TYPES");
}

bool TPlatform::GetRegList(int64_t typeID, std::ostream& out, std::string& message) {
    message.clear();
    if (!Is4x() || !IsDBVersionAtLeast(4, 0, 0, 3)) {
        message = kNeeds4003;
        return false;
    }
    return WriteNestedDocument(
        *this, &out, message,
        [&](TDataSetWriter& writer) {
        ForEachRow(*this, "select NAME, LAST_UPDATE from REG_TYPES where type_id=" + SqlInt(typeID),
                   [&](TIBSQL& type) {
                       const std::string name = type.Fields(0).GetAsTrimString();
                       writer.WriteField({"NAME", TDataSetFieldType::String, name, false}, false);
                       if (!type.Fields(1).GetIsNull())
                           WriteFieldElementXML(type.Fields(1), "LAST_UPDATE", writer, false);
                   });
        ForEachRow(*this, "select * from REG_LIST where type_id=" + SqlInt(typeID),
                   [&](TIBSQL& entry) { WriteDataSetRowXML(writer, entry, true, true); });
        },
        "REG_LIST");
}

bool TPlatform::DeleteProperties(std::string_view input, std::ostream* out, bool purge, int& count,
                                 std::string& message) {
    count = 0;
    TDeletedKeysDocument document(out);
    const bool v4 = Is4x();
    // 4.x stops at the first row that does not take effect.
    const bool ok = RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        const std::string sql = PropertyDelete(v4, purge);
        const bool done =
            v4 ? SqlExecRecord4(sql + ":PROPERTY_ID", "STATE_FLAG", row, ",PROPERTY_ID", &key, result)
               : SqlExecRecord4(sql + ":RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID", "STATE_FLAG", row, "RPL_GUID_DB,RPL_GUID_ID",
                                &key, result);
        if (!RecordStatementDone(done, result, failure)) {
            if (v4) throw EBatchStop(failure);
            return false;
        }
        ++count;
        WriteDeletedKey(document.Writer(), v4, "PROPERTY_ID", key);
        return true;
    });
    if (!ok && v4) count = 0;
    return ok;
}

bool TPlatform::DeleteProperty(const TRPL_KEY& key, std::string& message, bool purge) {
    const std::string sql = PropertyDelete(Is4x(), purge) +
                            (Is4x() ? SqlInt(key.ID) : SqlInt(key.DbID) + " AND RPL_GUID_ID=" + SqlInt(key.ID));
    return ExecSingleRecordStatement(*this, sql, message);
}

}  // namespace kx
