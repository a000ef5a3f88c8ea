// Writes of relation definitions with their relation properties and (3.x)
// themes. No failing row stops the batch; a failing list row keeps its text.
#include <string>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

// Used for the 4.x property rows only; ListRow does not pass the column list on for 3.x.
constexpr const char* kRelPropColumns4 = "RELATION_ID,PROPERTY_ID,DATA,DATA_TO,SC_FLAG,FLAG_DB";

std::string RelationColumns4(TPlatform& p) {
    return std::string("NAME,BIDIRECTIONAL,NOTE,STATE_FLAG,FLAG_DB") +
           (p.IsDBVersionAtLeast(4, 0, 0, 2) ? ",FLAG_EMPTY,FLAG_ARRAY" : "");
}

// A list row by generation; successes counted, the first failure kept.
void ListRow(TPlatform& p, bool v4, const std::string& sql, const std::string& columns, const XmlNode& row,
             int& counter, std::string& failure) {
    std::string result;
    // On 3.x the columns argument is ignored, which is why the theme calls can pass an empty one.
    const bool ok = v4 ? p.SqlExecRecord4(sql, columns, row, ",RPROP_ID", nullptr, result)
                       : p.SqlExecRecord(sql, row, false, "", "", nullptr, result);
    // A failure is recorded but never returned, so the caller goes on with the next list row. Of
    // several failures only the first text survives.
    if (ok) ++counter;
    else if (failure.empty()) failure = result;
}

}  // namespace

bool TPlatform::InsertRelations(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    const bool v4 = Is4x();
    const std::string columns = v4 ? RelationColumns4(*this) : std::string();
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        // The lists have to leave the row before the insert, which should see only the relation's
        // own columns. They return to the row when this object ends, on the early returns as well.
        const TRowLists lists(row, {"PROPS_INSERTED", "THEMES_INSERTED"});
        TRPL_KEY key;
        std::string result;
        bool ok = false;
        // A 4.x relation is identified by one generated id, and the db half of its key is set to
        // 0. On 3.x both halves come from NewKey and are written into the statement. Either way
        // the key is known before the insert, so the list rows below can refer to it.
        if (v4) {
            if (!NewID(0, key, "rpl_relations_id", failure)) return false;
            key.DbID = 0;
            ok = SqlExecRecord4("INSERT INTO RELATIONS(RELATION_ID,%s) VALUES(" + SqlInt(key.ID) + ",%s)", columns, row,
                                ",RELATION_ID", nullptr, result);
        } else {
            if (!NewKey(true, true, key, "rpl_relations_id", failure)) return false;
            ok = SqlExecRecord("INSERT INTO RELATIONS(RPL_GUID_DB,RPL_GUID_ID,%s) VALUES(" + SqlKey(key) + ",%s)", row,
                               false, "", "", nullptr, result);
        }
        if (!RecordStatementDone(ok, result, failure)) return false;
        // The key is reported as soon as the relation itself is in, whatever happens to its
        // properties and themes afterwards.
        if (keys) keys->push_back(key);
        int counter = 0;
        // A property or theme row that fails here does not fail its relation: the row still counts
        // as inserted, and the text goes no further.
        std::string ignored;
        for (const XmlNode& r : lists.Rows("PROPS_INSERTED"))
            ListRow(*this, v4,
                    v4 ? "INSERT INTO RELATION_PROPS(RELATION_ID,%s) VALUES(" + SqlInt(key.ID) + ",%s)"
                       : "INSERT INTO RELATION_PROPS(RELATIONS_DB,RELATIONS_ID,%s) VALUES(" + SqlKey(key) + ",%s)",
                    kRelPropColumns4, r, counter, ignored);
        if (!v4)
            for (const XmlNode& r : lists.Rows("THEMES_INSERTED"))
                ListRow(*this, false,
                        "INSERT INTO RELATION_THEMES(RELATIONS_DB,RELATIONS_ID,%s) VALUES(" + SqlKey(key) + ",%s)", "",
                        r, counter, ignored);
        return true;
    });
}

bool TPlatform::UpdateRelations(std::string_view input, TRPL_KEYS* keys, bool& onlyDetails, std::string& message) {
    // Stays true until a row has changed the relation's own columns, so the caller can tell a
    // batch that touched only properties or themes.
    onlyDetails = true;
    const bool v4 = Is4x();
    const std::string columns = v4 ? RelationColumns4(*this) : std::string();
    const std::string byProperty3 = " WHERE PROPERTIES_DB=:PROPERTIES_DB AND PROPERTIES_ID=:PROPERTIES_ID AND "
                                    "RELATIONS_DB=:RELATIONS_DB AND RELATIONS_ID=:RELATIONS_ID";
    const std::string byProperty4 = " WHERE PROPERTY_ID=:PROPERTY_ID AND RELATION_ID=:RELATION_ID";
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        const TRowLists lists(row, {"PROPS_INSERTED", "PROPS_UPDATED", "PROPS_DELETED", "THEMES_INSERTED",
                                    "THEMES_DELETED"});
        int counter = 0;
        // Counted after the lists were taken out, otherwise they would count as columns. A 3.x row
        // with just RPL_GUID_DB and RPL_GUID_ID has two elements and so only carries lists; with
        // NAME added it has three, and the relation itself is updated.
        const bool own = ColumnElements(row).size() > 2;
        // Gives the key for rows that carry only lists; for the others the update below fills it.
        // With no db column named, a 4.x row identified by RELATION_ID gets db 0.
        TRPL_KEY key = ListOnlyRowKey(row, v4, nullptr, "RELATION_ID");
        if (own) {
            std::string result;
            const bool ok = v4 ? SqlExecRecord4("UPDATE RELATIONS SET %s WHERE RELATION_ID=:RELATION_ID", columns, row,
                                                ",RELATION_ID", &key, result)
                               : SqlExecRecord("UPDATE RELATIONS SET %s WHERE RPL_GUID_DB=:RPL_GUID_DB AND "
                                               "RPL_GUID_ID=:RPL_GUID_ID",
                                               row, true, "RPL_GUID_DB", "RPL_GUID_ID", &key, result);
            // If the relation's own update fails, none of its lists are applied.
            if (!RecordStatementDone(ok, result, failure)) return false;
            if (v4) key.DbID = 0;
        }
        std::string listFailure;
        const std::string byProperty = v4 ? byProperty4 : byProperty3;
        // Deletes run before inserts, so a property that is in both lists of one row ends up
        // present. These rows carry the relation's key themselves, unlike those of
        // InsertRelations, where the new key is written into the statement.
        for (const XmlNode& r : lists.Rows("PROPS_DELETED"))
            ListRow(*this, v4, "DELETE FROM RELATION_PROPS" + byProperty, "", r, counter, listFailure);
        for (const XmlNode& r : lists.Rows("PROPS_INSERTED"))
            ListRow(*this, v4, "INSERT INTO RELATION_PROPS(%s) VALUES(%s)", kRelPropColumns4, r, counter, listFailure);
        // The key columns are left out of the 4.x column list: they only find the row and are not
        // changed.
        for (const XmlNode& r : lists.Rows("PROPS_UPDATED"))
            ListRow(*this, v4, "UPDATE RELATION_PROPS SET %s" + byProperty, "DATA,DATA_TO,SC_FLAG,FLAG_DB", r, counter,
                    listFailure);
        // Themes are written on 3.x only; on 4.x their lists are taken out of the row and
        // otherwise ignored.
        if (!v4) {
            for (const XmlNode& r : lists.Rows("THEMES_DELETED"))
                ListRow(*this, false,
                        "DELETE FROM RELATION_THEMES WHERE THEMES_DB=:THEMES_DB AND THEMES_ID=:THEMES_ID AND "
                        "RELATIONS_DB=:RELATIONS_DB AND RELATIONS_ID=:RELATIONS_ID",
                        "", r, counter, listFailure);
            for (const XmlNode& r : lists.Rows("THEMES_INSERTED"))
                ListRow(*this, false, "INSERT INTO RELATION_THEMES(%s) VALUES(%s)", "", r, counter, listFailure);
        }
        // A row that only carries lists succeeds if at least one list row did: with three rows and
        // two failures it passes, and with three failures it returns the first text. When the
        // relation itself was updated, failed list rows do not count against it.
        if (!own && counter == 0) {
            failure = listFailure;
            return false;
        }
        if (keys) keys->push_back(key);
        if (own) onlyDetails = false;
        return true;
    });
}

}  // namespace kx
