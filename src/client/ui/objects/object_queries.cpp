/*
 * Builds the SQL and DATASET texts from plain arguments and reads one object key back out of an
 * answer, without keeping any state between calls. The generation argument decides the form
 * throughout: from 4 up an object is named by an id within a solution, below that by a database
 * and id pair. PropertyValueQuery gets its restrictions from PropertyValueCondition, which quotes
 * the searched value through SqlStringLiteral before it enters the text.
 */
#include "client/ui/objects/object_queries.h"

#include "client/core/records/record_readers.h"
#include "client/core/schema/kept_tables_sql.h"
#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

// For example, O'Neil becomes 'O''Neil', and an empty text becomes a pair of quotes.
std::string SqlStringLiteral(std::string_view text) {
    std::string literal = "'";
    for (const char c : text) {
        if (c == '\'') literal += '\'';
        literal += c;
    }
    return literal + "'";
}

std::string ObjectParentsQuery(int generation, int solId, const TRPL_KEY& key) {
    if (generation >= 4)
        return "select SOL_ID,PARENT_ID from object_parents(" + std::to_string(solId) + "," + std::to_string(key.ID) +
               ")";
    return "select RPL_GUID_DB,RPL_GUID_ID from object_parents(" + std::to_string(key.DbID) + "," +
           std::to_string(key.ID) + ")";
}

namespace object_queries {

// The condition on the property rows p (empty when nothing restricts them).
std::string PropertyValueCondition(int generation, const TRPL_KEY& propertyKey, const std::string& value) {
    // Each part starts with " and " because the caller appends the result to a where clause that
    // already holds one term. In 4.x, id 12 with value A gives " and p.PROPERTY_ID=12 and
    // (p.DATA='A' or p.DATA_TO='A')".
    std::string condition;
    if (generation >= 4) {
        // Only the id counts here, so a key with just a database part adds no restriction.
        if (propertyKey.ID != 0) condition += " and p.PROPERTY_ID=" + std::to_string(propertyKey.ID);
    } else if (propertyKey.DbID != 0 || propertyKey.ID != 0) {
        condition += " and p.PROPERTIES_DB=" + std::to_string(propertyKey.DbID) +
                     " and p.PROPERTIES_ID=" + std::to_string(propertyKey.ID);
    }
    if (!value.empty()) {
        // The word is caught before quoting, so a stored text that reads NULL cannot be searched
        // for as a value.
        if (SameTextAscii(value, "NULL")) {
            condition += " and (p.DATA is null or p.DATA_TO is null)";
        } else {
            const std::string literal = SqlStringLiteral(value);
            condition += " and (p.DATA=" + literal + " or p.DATA_TO=" + literal + ")";
        }
    }
    return condition;
}

}  // namespace object_queries

std::string PropertyValueQuery(int generation, int solId, const TRPL_KEY& propertyKey, const std::string& value) {
    const std::string condition = object_queries::PropertyValueCondition(generation, propertyKey, value);
    // Without this return the query would run over all property rows. Callers must expect an empty
    // text and not send it.
    if (condition.empty()) return {};
    const std::string values = kept_sql::ObjectProps(generation);
    // The join condition is always true because OBJECTS_BY_KEY already takes its argument from the
    // row p. The where term then drops property rows for which it returned no object.
    if (generation >= 4)
        return "select o.* from " + values + " p left join OBJECTS_BY_KEY(" + std::to_string(solId) +
               ", p.OBJECT_ID) o on 1=1 where o.OBJECT_ID is not null" + condition;
    return "select o.RPL_GUID_DB, o.RPL_GUID_ID, (select cp.PATH from CLASS_PATH(o.CLASSES_DB, o.CLASSES_ID, ' ') cp) "
           "as CLASS_NAME, o.NAME, o.PARENT_OBJECTS_DB, o.PARENT_OBJECTS_ID, o.CLASSES_DB, o.CLASSES_ID, o.ICONS_DB, "
           "o.ICONS_ID, o.LEVEL_INDEX, o.NOTE, o.LOCKED_UN, o.STATE_FLAG, o.SYSTEM_FLAG from " +
           values +
           " p left join "
           "OBJECTS_BY_KEY(p.OBJECTS_DB, p.OBJECTS_ID) o on 1=1 where o.RPL_GUID_ID is not null" +
           condition;
}

TRPL_KEY FirstObjectKeyOfAnswer(std::string_view stream, int generation) {
    const XmlDocument doc = LoadXMLDocumentFromStream(std::string(stream));
    if (!HasDocumentElement(doc)) return {};
    const XmlNode row = doc.root().child("R");
    if (!row) return {};
    TRPL_KEY key;
    if (generation >= 4)
        ReadRplKeyByColumns("SOL_ID", "OBJECT_ID", row, key);
    else
        ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
    return key;
}

std::string ObjectKeysDataSet(const TRPL_KEYS& keys, int generation) {
    const bool v4 = generation >= 4;
    std::string out;
    TDataSetWriter writer(out, ClientDataSetOptions());
    writer.BeginDocument();
    for (const TRPL_KEY& key : keys) {
        writer.BeginRow();
        // The database part is written even for 4.x, where the column is SOL_ID, so the keys must
        // carry the solution's id in DbID.
        writer.WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
        writer.WriteIntegerField(v4 ? "OBJECT_ID" : "RPL_GUID_ID", key.ID);
        writer.EndRow();
    }
    // An empty key list still yields a document, only without rows.
    writer.EndDocument();
    return out;
}

}  // namespace kx
