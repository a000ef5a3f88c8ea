/*
 * Builds the small pieces of SQL and XML that the definition reads and writes share. Key lists
 * become conditions for a select, and deleted keys become rows of an optional document that is
 * opened and closed by the lifetime of its object. TRowLists works the same way on a change row:
 * it detaches the nested lists while the row's columns are written and puts them back at the end.
 * The catalogue test lets callers adapt their selects to the columns a database has.
 */
#include "server/platform/schema/schema_defs_sql.h"

#include <libxml/tree.h>

#include "common/text/param_list.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx {

// No keys give an empty text, which is no valid condition after "where", so callers must handle an
// empty list first.
std::string KeyConditions3(const TRPL_KEYS& keys, std::string& message) {
    std::string where;
    for (size_t i = 0; i < keys.size() && i < kMaxListedKeys; ++i) {
        if (!where.empty()) where += " or ";
        where += "(RPL_GUID_DB=" + SqlInt(keys[i].DbID) + " and RPL_GUID_ID=" + SqlInt(keys[i].ID) + ")";
    }
    if (keys.size() > kMaxListedKeys) message = kFirst256;
    return where;
}

std::string IdConditions4(const TRPL_KEYS& keys, std::string_view column, std::string& message) {
    std::string where;
    for (size_t i = 0; i < keys.size() && i < kMaxListedKeys; ++i) {
        if (!where.empty()) where += " or ";
        where += std::string(column) + "=" + SqlInt(keys[i].ID);
    }
    if (keys.size() > kMaxListedKeys) message = kFirst256;
    return where;
}

void WriteDeletedKey(TDataSetWriter* writer, bool v4, const char* idColumn, const TRPL_KEY& key) {
    // Writer() is null when the caller asked for no document, so callers need no test of their
    // own.
    if (!writer) return;
    writer->BeginRow();
    writer->WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", v4 ? 0 : key.DbID);
    writer->WriteIntegerField(v4 ? idColumn : "RPL_GUID_ID", key.ID);
    writer->EndRow();
}

TDeletedKeysDocument::TDeletedKeysDocument(std::ostream* out) {
    if (!out) return;
    writer_.emplace(*out);
    writer_->BeginDocument();
}

TDeletedKeysDocument::~TDeletedKeysDocument() {
    if (writer_) writer_->EndDocument();
}

bool ParseKeyText(std::string_view text, TRPL_KEY& key) {
    // A lone id is completed before parsing: "15" becomes "0,15" and gives db 0, id 15.
    if (text.find(',') != std::string_view::npos) return ParseKeyValue(text, key.DbID, key.ID);
    return ParseKeyValue("0," + std::string(text), key.DbID, key.ID);
}

TRowLists::TRowLists(const XmlNode& row, std::initializer_list<const char*> names) : row_(row) {
    for (const char* name : names)
        if (XmlNode list = row.child(name)) {
            // Unlinking detaches the element without freeing it, so the stored handle stays
            // usable.
            xmlUnlinkNode(list.raw());
            lists_.emplace(name, list);
        }
}

TRowLists::~TRowLists() {
    // The lists are appended as the last children, so they may end up in another place than
    // before. The document must still exist at this point.
    for (auto& [name, list] : lists_) xmlAddChild(row_.raw(), list.raw());
}

std::vector<XmlNode> TRowLists::Rows(std::string_view name) const {
    const XmlNode list = List(name);
    return list ? list.children() : std::vector<XmlNode>{};
}

XmlNode TRowLists::List(std::string_view name) const {
    const auto it = lists_.find(name);
    return it == lists_.end() ? XmlNode() : it->second;
}

TRPL_KEY ListOnlyRowKey(const XmlNode& row, bool v4, const char* dbColumn, const char* idColumn) {
    if (!v4 || row.child("RPL_GUID_ID")) return RowKey3(row);
    return {dbColumn ? ElementInt(row, dbColumn) : 0, ElementInt(row, idColumn)};
}

std::string ChildText(const XmlNode& row, std::string_view name) {
    const XmlNode child = row.child(name);
    return child ? child.text() : std::string();
}

bool TableHasColumn(TPlatform& platform, const std::string& table, const std::string& column) {
    // The answer stays false if the transaction or the query throws, so callers then leave the
    // column out.
    bool found = false;
    try {
        TOwnTransaction tr(platform);
        TPlatformSQL q(platform, "select 1 from RDB$RELATION_FIELDS where RDB$FIELD_NAME=:F and RDB$RELATION_NAME=:T");
        BindTexts(q, {{"F", column}, {"T", table}});
        q.ExecQuery();
        found = !q.Eof();
        q.Close();
        std::string ignored;
        tr.FinishRead(true, ignored);
    } catch (const std::exception&) {
        // no catalogue to read: no such column
    }
    return found;
}

}  // namespace kx
