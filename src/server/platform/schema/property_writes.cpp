// Writes of property definitions with their value lists, their themes
// (3.x), their full-text setting and their code-list entries (4.x). On 4.x
// the first failing statement of a row stops the whole write.
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "common/text/param_list.h"
#include "server/platform/sql/bound_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

constexpr const char* kExpressionColumns =
    ",EXPR_DATA,EXPR_DATA_TO,EXPR_EXTENSION,MSG_DATA,MSG_DATA_TO,MSG_EXTENSION,FLAG_ARRAY,FLAG_EMPTY";

std::string PropertyColumns4(TPlatform& p) {
    std::string columns = "NAME,KIND,SPECIAL_KIND,EXTENSION,FIXED_VALUES,NOTE,STATE_FLAG,FLAG_DB";
    if (p.IsDBVersionAtLeast(4, 0, 0, 2)) columns += kExpressionColumns;
    if (p.IsDBVersionAtLeast(4, 0, 0, 3)) columns += ",REG_TYPE_ID";
    return columns;
}

std::string ValueColumns4(TPlatform& p, std::string columns) {
    if (p.IsDBVersionAtLeast(4, 0, 0, 4)) columns += ",DATA_BINARY,SPECIAL";
    return columns;
}

// One record statement of a 4.x row; a failure ends the whole write.
void ExecOrStop(TPlatform& p, const std::string& sql, const std::string& allowed, const XmlNode& row,
                const std::string& keyColumns, TRPL_KEY* key = nullptr, std::string* affected = nullptr) {
    std::string result;
    if (!p.SqlExecRecord4(sql, allowed, row, keyColumns, key, result)) throw EBatchStop(result);
    if (affected) *affected = result;
}

// A 3.x list row; a success counts, a failure is kept and the list goes on.
void ExecListRow3(TPlatform& p, const std::string& sql, const XmlNode& row, bool keyed, int& counter,
                  std::string& failure) {
    std::string result;
    if (p.SqlExecRecord(sql, row, keyed, keyed ? "RPL_GUID_DB" : "", keyed ? "RPL_GUID_ID" : "", nullptr, result))
        ++counter;
    else if (failure.empty())
        failure = result;
}

bool PositiveInt(const std::string& text, int64_t& value) {
    int64_t first = 0;
    return ParseKeyValue("0," + text, first, value) && value != 0;
}

// Values whose position changes take the position they ask for; a value
// found there moves to the one they leave (through a free place above all).
// The property's value rows are locked first, so that two writers never
// leave two values at one position.
void ReorderValues(TPlatform& p, int64_t propertyID, const std::vector<XmlNode>& updated) {
    std::vector<std::pair<int64_t, int64_t>> moves;  // position, value
    for (const XmlNode& row : updated) {
        int64_t value = 0, order = 0;
        if (PositiveInt(ChildText(row, "PVALUE_ID"), value) && PositiveInt(ChildText(row, "ORDER_ID"), order))
            moves.emplace_back(order, value);
    }
    if (moves.empty()) return;
    std::sort(moves.begin(), moves.end());
    ForEachRow(p, "select PVALUE_ID from PROPERTY_VALUES where PROPERTY_ID=" + SqlInt(propertyID) + " with lock",
               [](TIBSQL&) {});
    int64_t top = 0;
    SelectIntBound(p, "select max(ORDER_ID) from PROPERTY_VALUES where PROPERTY_ID=:P", {{"P", propertyID}}, top);
    ++top;
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
        const auto [order, value] = *it;
        int64_t holder = 0, old = 0;
        SelectIntBound(p, "select PVALUE_ID from PROPERTY_VALUES where ORDER_ID=:O and PROPERTY_ID=:P",
                       {{"O", order}, {"P", propertyID}}, holder);
        const char* set = "UPDATE PROPERTY_VALUES SET ORDER_ID=:O WHERE PVALUE_ID=:V";
        if (holder != 0) {
            SelectIntBound(p, "select ORDER_ID from PROPERTY_VALUES where PVALUE_ID=:V", {{"V", value}}, old);
            ExecBound(p, set, {{"O", top}, {"V", holder}});
        }
        ExecBound(p, set, {{"O", order}, {"V", value}});
        if (holder != 0 && holder != value) ExecBound(p, set, {{"O", old}, {"V", holder}});
    }
}

void ApplyPropertyValueChanges(TPlatform& p, const TRowLists& lists, int64_t propertyID, int& counter) {
    for (const XmlNode& row : lists.Rows("VALUES_DELETED")) {
        ExecOrStop(p, "DELETE FROM PROPERTY_VALUES WHERE PVALUE_ID=:PVALUE_ID", "", row, ",PVALUE_ID");
        ++counter;
    }
    const std::vector<XmlNode> updated = lists.Rows("VALUES_UPDATED");
    ReorderValues(p, propertyID, updated);
    for (const XmlNode& row : updated) {
        ExecOrStop(p, "UPDATE PROPERTY_VALUES SET %s WHERE PVALUE_ID=:PVALUE_ID",
                   ValueColumns4(p, "ORDER_ID,DATA,DATA_TO,EXTENSION,FLAG_DB"), row, ",PVALUE_ID");
        ++counter;
    }
    for (const XmlNode& row : lists.Rows("VALUES_INSERTED")) {
        ExecOrStop(p, "INSERT INTO PROPERTY_VALUES(%s) VALUES(%s)",
                   ValueColumns4(p, "PROPERTY_ID,ORDER_ID,DATA,DATA_TO,EXTENSION,FLAG_DB"), row, "");
        ++counter;
    }
}

void UpdatePropertyFullText(TPlatform& p, const XmlNode& row, int64_t propertyID) {
    const char* where = " where CSOL_ID is null and CLASS_ID is null and PROPERTY_ID=:P";
    if (ChildText(row, "FULLTEXT") == "1") {
        if (!ExistsBound(p, std::string("select 1 from CONF_OP_TXT") + where, {{"P", propertyID}}))
            ExecBound(p, "insert into CONF_OP_TXT (CSOL_ID, CLASS_ID, PROPERTY_ID) values (null, null, :P)",
                      {{"P", propertyID}});
    } else {
        ExecBound(p, std::string("delete from CONF_OP_TXT") + where, {{"P", propertyID}});
    }
}

// Code-list entries: deleted, changed, then new ones, whose temporary ids
// (texts that are not non-zero integers) become generated ids, also where a
// later new entry names one as its parent.
void ApplyRegListChanges(TPlatform& p, const TRowLists& lists, int& counter) {
    for (const XmlNode& row : lists.Rows("REG_LIST_DELETED")) {
        ExecOrStop(p, "DELETE FROM REG_LIST WHERE LIST_ID=:LIST_ID", "", row, ",LIST_ID");
        ++counter;
    }
    for (const XmlNode& row : lists.Rows("REG_LIST_UPDATED")) {
        ExecOrStop(p,
                   "UPDATE REG_LIST SET LIST_PARENT_ID = :LIST_PARENT_ID, LIST_LEVEL = :LIST_LEVEL, NAME_SHORT = "
                   ":NAME_SHORT, NAME = :NAME, NAME_LONG = :NAME_LONG, NOTE = :NOTE, SUBTYPE_ID = :SUBTYPE_ID WHERE "
                   "LIST_ID = :LIST_ID",
                   "LIST_PARENT_ID,LIST_LEVEL,NAME_SHORT,NAME,NAME_LONG,NOTE,SUBTYPE_ID", row, ",LIST_ID");
        ++counter;
    }
    std::map<std::string, int64_t> newIDs;
    const auto idOf = [&](const std::string& text) {
        int64_t id = 0;
        if (PositiveInt(text, id)) return id;
        const auto it = newIDs.find(text);
        return it == newIDs.end() ? int64_t{0} : it->second;
    };
    for (const XmlNode& entry : lists.Rows("REG_LIST_INSERTED")) {
        int64_t id = 0;
        if (!SelectIntBound(p, "select gen_id(RPL_REG_LIST_ID, 1) from dual", {}, id))
            throw EBatchStop("RPL_REG_LIST_ID gave no id");
        TPlatformSQL insert(p,
                            "INSERT INTO REG_LIST (LIST_ID, TYPE_ID, LIST_PARENT_ID, LIST_LEVEL, NAME_SHORT, NAME, "
                            "NAME_LONG, NOTE, SUBTYPE_ID) VALUES (:LIST_ID, :TYPE_ID, null, :LIST_LEVEL, :NAME_SHORT, "
                            ":NAME, :NAME_LONG, :NOTE, :SUBTYPE_ID)");
        for (const XmlNode& column : entry.children()) {
            if (!column.isElement()) continue;
            const std::string name = column.name();
            if (name == "LIST_ID") {
                if (!newIDs.emplace(column.text(), id).second)
                    throw EBatchStop("Duplicate temporary code-list id " + column.text());
                insert.ParamByName("LIST_ID").SetAsInt64(id);
            } else if (name != "LIST_PARENT_ID" && insert.FindParam(name)) {
                SetParamFromXML(column, insert.ParamByName(name));
            }
        }
        insert.ExecQuery();
        const int64_t listID = idOf(ChildText(entry, "LIST_ID"));
        const int64_t parentID = idOf(ChildText(entry, "LIST_PARENT_ID"));
        if (listID != 0 && parentID != 0)
            ExecBound(p, "UPDATE REG_LIST SET LIST_PARENT_ID=:PARENT WHERE LIST_ID=:ID",
                      {{"PARENT", parentID}, {"ID", listID}});
    }
}

}  // namespace

bool TPlatform::InsertProperties(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    message.clear();
    if (!Is4x()) return false;
    const std::string columns = PropertyColumns4(*this);
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        const TRowLists lists(row, {"VALUES_INSERTED", "THEMES_INSERTED", "REG_LIST_INSERTED", "REG_LIST_UPDATED",
                                    "REG_LIST_DELETED"});
        TRPL_KEY key;
        if (!NewID(0, key, "rpl_properties_id", failure)) return false;
        const std::string id = SqlInt(key.ID);
        ExecOrStop(*this, "INSERT INTO PROPERTIES(PROPERTY_ID,%s) VALUES(" + id + ",%s)", columns, row, "");
        if (keys) keys->push_back({0, key.ID});
        std::string ignored;
        SqlExec("delete from property_values where property_id=" + id, ignored);
        for (const XmlNode& value : lists.Rows("VALUES_INSERTED"))
            ExecOrStop(*this, "INSERT INTO PROPERTY_VALUES(PROPERTY_ID,%s) VALUES(" + id + ",%s)",
                       "ORDER_ID,LAST_UPDATE,DATA,DATA_TO,EXTENSION,FLAG_DB", value, "");
        int counter = 0;
        if (IsDBVersionAtLeast(4, 0, 0, 3)) ApplyRegListChanges(*this, lists, counter);
        return true;
    });
}

bool TPlatform::UpdateProperties(std::string_view input, TRPL_KEYS* keys, bool& onlyDetails, std::string& message) {
    onlyDetails = true;
    const bool v4 = Is4x();
    const bool fullText = v4 && FullTextTableExists();
    const std::string columns = v4 ? PropertyColumns4(*this) : std::string();
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        const TRowLists lists(row, {"VALUES_INSERTED", "VALUES_UPDATED", "VALUES_DELETED", "THEMES_INSERTED",
                                    "THEMES_DELETED", "REG_LIST_INSERTED", "REG_LIST_UPDATED", "REG_LIST_DELETED"});
        int counter = 0;
        const bool own = ColumnElements(row).size() > 2;
        TRPL_KEY key = ListOnlyRowKey(row, v4, nullptr, "PROPERTY_ID");
        if (v4) {
            if (own) {
                std::string affected;
                ExecOrStop(*this, "UPDATE PROPERTIES SET %s WHERE PROPERTY_ID=:PROPERTY_ID", columns, row,
                           ",PROPERTY_ID", &key, &affected);
                if (affected == "0") throw EBatchStop(kNoMatchingRecord);
                key.DbID = 0;
            }
            if (fullText) UpdatePropertyFullText(*this, row, key.ID);
            ApplyPropertyValueChanges(*this, lists, key.ID, counter);
            ApplyRegListChanges(*this, lists, counter);
        } else {
            if (own) {
                std::string result;
                if (!SqlExecRecord("UPDATE PROPERTIES SET %s WHERE RPL_GUID_DB=:RPL_GUID_DB AND "
                                   "RPL_GUID_ID=:RPL_GUID_ID",
                                   row, true, "RPL_GUID_DB", "RPL_GUID_ID", &key, result)) {
                    failure = result;
                    return false;
                }
                if (result == "0") throw EBatchStop(kNoMatchingRecord);
            }
            const char* byKey = " WHERE RPL_GUID_DB=:RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID";
            for (const XmlNode& r : lists.Rows("VALUES_DELETED"))
                ExecListRow3(*this, std::string("DELETE FROM PROPERTY_VALUES") + byKey, r, true, counter, failure);
            for (const XmlNode& r : lists.Rows("VALUES_INSERTED"))
                ExecListRow3(*this, "INSERT INTO PROPERTY_VALUES(%s) VALUES(%s)", r, false, counter, failure);
            for (const XmlNode& r : lists.Rows("VALUES_UPDATED"))
                ExecListRow3(*this, std::string("UPDATE PROPERTY_VALUES SET %s") + byKey, r, true, counter, failure);
            for (const XmlNode& r : lists.Rows("THEMES_DELETED"))
                ExecListRow3(*this,
                             "DELETE FROM PROPERTY_THEMES WHERE THEMES_DB=:THEMES_DB AND THEMES_ID=:THEMES_ID AND "
                             "PROPERTIES_DB=:PROPERTIES_DB AND PROPERTIES_ID=:PROPERTIES_ID",
                             r, false, counter, failure);
            for (const XmlNode& r : lists.Rows("THEMES_INSERTED"))
                ExecListRow3(*this, "INSERT INTO PROPERTY_THEMES(%s) VALUES(%s)", r, false, counter, failure);
        }
        if (!own && counter == 0) return false;
        if (keys) keys->push_back(key);
        if (own) onlyDetails = false;
        return true;
    });
}

}  // namespace kx
