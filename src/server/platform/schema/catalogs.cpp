// Themes and icons: the two small dictionaries every client caches. Reads
// write DATASET documents (text tables for plain clients); writes apply the
// rows of a DATASET document under the batch rule.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "common/records/dataset_writer.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/security/security_admin.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"
#include "server/platform/sql/sql_text_table.h"

namespace kx {

namespace {

// Firebird refuses an IN list of more than 1500 values.
constexpr size_t kInListChunk = 1000;

// The icon columns a 4.x insert or update may take from a row. ICON_ID is left out because the
// statements handle the key separately.
constexpr const char* kIconColumns4 = "NAME,ICON_SMALL,ICON_LARGE,FLAG_DB";
// Shared by the theme and icon statements for 3.x. The leading blank matters, as the text is
// appended directly to "SET %s" or to a table name.
constexpr const char* kKeyWhere3 = " WHERE RPL_GUID_DB=:RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID";

// "ICON_ID IN (1, 2) OR ICON_ID IN (...)": every key, in lists Firebird takes.
std::string IconIdConditions4(const TRPL_KEYS& keys) {
    // With 2500 keys start runs through 0, 1000 and 2000, giving lists of 1000, 1000 and 500
    // joined by OR. No keys give an empty text, so the caller must not write "where" then. The
    // result has no outer parentheses and needs them if it is ever combined with AND.
    std::string where;
    for (size_t start = 0; start < keys.size(); start += kInListChunk) {
        if (!where.empty()) where += " OR ";
        where += "ICON_ID IN (";
        for (size_t i = start; i < keys.size() && i < start + kInListChunk; ++i) {
            if (i > start) where += ", ";
            where += SqlInt(keys[i].ID);
        }
        where += ")";
    }
    return where;
}

// The result goes unchanged into the select list. Mode 2 brings only the key and the large
// picture, for a client that already has the rest from mode 1.
const char* IconColumns3(int mode) {
    switch (mode) {
    case 1: return "RPL_GUID_DB,RPL_GUID_ID,RPL_LAST_UPDATE,NAME,ICON_SMALL";
    case 2: return "RPL_GUID_DB,RPL_GUID_ID,ICON_LARGE";
    default: return "*";
    }
}

// The modes differ from those of 3.x: mode 2 carries both pictures here, and mode 3, which has a
// list of its own only here, gives just the numbers and change times.
const char* IconColumns4(int mode) {
    switch (mode) {
    case 1: return "ICON_ID, LAST_UPDATE, NAME, ICON_SMALL";
    case 2: return "ICON_ID, LAST_UPDATE, NAME, ICON_SMALL, ICON_LARGE";
    case 3: return "ICON_ID, LAST_UPDATE";
    default: return "*";
    }
}

// The icon cache stamp: the newest change time, "_" and the number of
// icons, with blanks, commas, full stops and colons made "_". The time keeps
// its fractions of a second, so that two changes within one second still
// give two stamps (clients only compare it).
std::string IconCacheStamp(TPlatform& p) {
    // The count is part of the stamp because deleting an icon that is not the newest leaves the
    // maximum time as it was. A time part of 14:07:09.1230 with 57 icons ends up as
    // 14_07_09_1230_57; an empty table has no maximum and gives "_0".
    TIBSQL q(p.Database.get(), p.Transaction.get());
    q.SetSQL("select cast(max(last_update) as varchar(32)) as last_update, count(*) as cnt from ICONS");
    q.Prepare();
    q.ExecQuery();
    std::string stamp;
    if (!q.Eof()) {
        if (!q.Fields(0).GetIsNull()) stamp = q.Fields(0).GetAsTrimString();
        stamp += "_" + std::to_string(q.Fields(1).GetAsInt64());
    }
    q.Close();
    for (char& c : stamp)
        if (c == ' ' || c == ',' || c == '.' || c == ':') c = '_';
    return stamp;
}

// One line: the declaration and the empty root that repeats the stamp (its
// characters are digits, letters and "_" only).
void WriteStampOnly(std::ostream& out, const std::string& stamp) {
    // The stamp is written without escaping, so it must stay free of quotes and markup characters;
    // keep this in mind when changing how IconCacheStamp builds it.
    out << "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET LUMP=\"" << stamp << "\"/>";
}

}  // namespace

// ---------------------------------------------------------------- themes

bool TPlatform::GetThemes(const TRPL_KEYS* keys, std::ostream& out, bool asText, std::string& message) {
    message.clear();
    if (Is4x()) {
        message = kNotSupported;
        return false;
    }
    // A null and an empty key list both mean all themes. One key goes to the procedure
    // themes_by_key, several become a condition on themes_all.
    std::string sql = "select * from themes_all";
    std::string warning;
    if (keys && keys->size() == 1)
        sql = "select * from themes_by_key(" + SqlInt((*keys)[0].DbID) + "," + SqlInt((*keys)[0].ID) + ")";
    else if (keys && keys->size() > 1)
        sql += " where " + KeyConditions3(*keys, warning);
    if (!SqlSelect(sql, out, message, asText)) return false;
    // A message together with true is a warning about the keys, not a failure. It is kept apart
    // until now because SqlSelect uses message for its own error text.
    message = warning;
    return true;
}

// Theme writes run on 3.x databases only; rows carry no key of their own
// on insert and their key on update and delete.
bool TPlatform::InsertThemes(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    if (Is4x()) return (message = kNotSupported, false);
    // The key is made before the statement and written into it as numbers, leaving the two %s for
    // the row's own columns and values. If no key can be had, only this row fails.
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        if (!NewKey(true, true, key, "rpl_themes_id", failure)) return false;
        const bool ok = SqlExecRecord("INSERT INTO THEMES(RPL_GUID_DB,RPL_GUID_ID,%s) VALUES(" + SqlInt(key.DbID) +
                                          "," + SqlInt(key.ID) + ",%s)",
                                      row, false, "", "", nullptr, result);
        if (!RecordStatementDone(ok, result, failure)) return false;
        // Keys are added only for rows that were really inserted, so after a partly failed batch
        // the list is shorter than the input and positions no longer correspond.
        if (keys) keys->push_back(key);
        return true;
    });
}

bool TPlatform::UpdateThemes(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    if (Is4x()) return (message = kNotSupported, false);
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        // Unlike on insert, the row itself brings the key: the two column names say where it is,
        // and key receives it for the caller's list.
        const bool ok = SqlExecRecord(std::string("UPDATE THEMES SET %s") + kKeyWhere3, row, true, "RPL_GUID_DB",
                                      "RPL_GUID_ID", &key, result);
        if (!RecordStatementDone(ok, result, failure)) return false;
        if (keys) keys->push_back(key);
        return true;
    });
}

bool TPlatform::DeleteThemes(std::string_view input, std::ostream* out, int& count, std::string& message) {
    // The count is reset before the version test, so a refused call also leaves 0 and not an old
    // value.
    count = 0;
    if (Is4x()) return (message = kNotSupported, false);
    // Created outside the row function so that all deleted keys go into one document.
    TDeletedKeysDocument document(out);
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        const bool done = SqlExecRecord4(std::string("DELETE FROM THEMES") + kKeyWhere3, "", row,
                                         "RPL_GUID_DB,RPL_GUID_ID", &key, result);
        if (!RecordStatementDone(done, result, failure)) return false;
        // Reached only when a row was really deleted. With three rows, one of them naming an
        // unknown theme, count is 2 and the message reads "rowsAffected 2/3, No matching record
        // found.", while the call still succeeds.
        ++count;
        WriteDeletedKey(document.Writer(), false, "", key);
        return true;
    });
}

// Deletes one theme by a key the caller already holds, without a DATASET document and therefore
// outside the batch rule.
bool TPlatform::DeleteTheme(const TRPL_KEY& key, std::string& message) {
    if (Is4x()) return (message = kNotSupported, false);
    return ExecSingleRecordStatement(
        *this, "DELETE FROM THEMES WHERE RPL_GUID_DB=" + SqlInt(key.DbID) + " AND RPL_GUID_ID=" + SqlInt(key.ID),
        message);
}

// ---------------------------------------------------------------- icons

bool TPlatform::GetIcons(std::ostream& out, const TRPL_KEYS* keys, bool asText, std::string& message,
                         const std::string* stamp, int mode) {
    message.clear();
    // An empty list counts as no list and reads all icons; otherwise the 4.x statement would end
    // in a bare "where".
    const bool withKeys = keys && !keys->empty();
    // On 3.x the stamp is not looked at: the answer is the full selection, with any key warning
    // returned in message as in GetThemes.
    if (!Is4x()) {
        std::string warning;
        std::string sql = std::string("select ") + IconColumns3(mode) + " from icons";
        if (withKeys) sql += " where " + KeyConditions3(*keys, warning);
        if (!SqlSelect(sql, out, message, asText)) return false;
        message = warning;
        return true;
    }
    bool ok = false;
    TOwnTransaction transaction(*this);
    try {
        TXmlAttributes rootAttributes;
        // Only mode 1 takes part in the cache check. An equal stamp is answered with the bare root
        // and no icon is read; a different one leads to the full list, whose root carries the
        // current stamp for the client's next call.
        if (mode == 1 && stamp) {
            const std::string current = IconCacheStamp(*this);
            if (*stamp == current) {
                WriteStampOnly(out, current);
                // This early return must go through FinishRead as well, so that the transaction is
                // ended in the same way as at the bottom.
                return transaction.FinishRead(true, message);
            }
            rootAttributes.emplace_back("LUMP", current);
        }
        std::string sql = std::string("select ") + IconColumns4(mode) + " from icons";
        if (withKeys) sql += " where " + IconIdConditions4(*keys);
        sql += " order by NAME";
        TIBSQL q(Database.get(), Transaction.get());
        q.SetSQL(sql);
        q.Prepare();
        q.ExecQuery();
        // The text table has no place for root attributes, so the new stamp reaches the client
        // only in the XML form.
        if (asText)
            WriteSQLResultAsText(q, out, 0);
        else
            WriteDataSetXML(q, out, 0, 0, true, rootAttributes);
        q.Close();
        // Set last, so an exception in any earlier step leaves ok false and FinishRead ends the
        // transaction as failed.
        ok = true;
    } catch (const std::exception& e) {
        message = OneLineError(e.what());
    }
    return transaction.FinishRead(ok, message);
}

bool TPlatform::InsertIcons(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        bool ok = false;
        // The generations differ in their keys: a 4.x icon has a single number from NewID, a 3.x
        // icon a pair from NewKey. Both branches leave the outcome in ok and result, so the check
        // below serves either.
        if (Is4x()) {
            if (!NewID(0, key, "rpl_icons_id", failure)) return false;
            ok = SqlExecRecord4("INSERT INTO ICONS(ICON_ID,%s) VALUES(" + SqlInt(key.ID) + ",%s)", kIconColumns4,
                                row, ",ICON_ID", nullptr, result);
        } else {
            if (!NewKey(true, true, key, "rpl_icons_id", failure)) return false;
            ok = SqlExecRecord("INSERT INTO ICONS(RPL_GUID_DB,RPL_GUID_ID,%s) VALUES(" + SqlInt(key.DbID) + "," +
                                   SqlInt(key.ID) + ",%s)",
                               row, false, "", "", nullptr, result);
        }
        if (!RecordStatementDone(ok, result, failure)) return false;
        if (keys) keys->push_back(key);
        return true;
    });
}

bool TPlatform::UpdateIcons(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        // The key columns are named as a pair around a comma. In ",ICON_ID" the database half is
        // empty, since 4.x icons have no such column.
        const bool ok = Is4x() ? SqlExecRecord4("UPDATE ICONS SET %s WHERE ICON_ID=:ICON_ID", kIconColumns4, row,
                                                ",ICON_ID", &key, result)
                               : SqlExecRecord(std::string("UPDATE ICONS SET %s") + kKeyWhere3, row, true,
                                               "RPL_GUID_DB", "RPL_GUID_ID", &key, result);
        if (!RecordStatementDone(ok, result, failure)) return false;
        // Callers get the same key type from both generations; on 4.x its database half is set to
        // 0 because the row supplies none.
        if (Is4x()) key.DbID = 0;
        if (keys) keys->push_back(key);
        return true;
    });
}

bool TPlatform::DeleteIcons(std::string_view input, std::ostream* out, int& count, std::string& message) {
    count = 0;
    std::optional<TDataSetWriter> writer;
    // The document is begun before the batch, so the caller gets a complete, possibly empty,
    // document even if no row is deleted.
    if (out) {
        writer.emplace(*out);
        writer->BeginDocument();
    }
    const bool ok = RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        // Rows may carry more than their key: only the key columns are bound.
        const bool done = Is4x() ? SqlExecRecord4("DELETE FROM ICONS WHERE ICON_ID=:ICON_ID", "", row, ",ICON_ID",
                                                  &key, result)
                                 : SqlExecRecord4(std::string("DELETE FROM ICONS") + kKeyWhere3, "", row,
                                                  "RPL_GUID_DB,RPL_GUID_ID", &key, result);
        if (!RecordStatementDone(done, result, failure)) return false;
        ++count;
        // Passes a null pointer when the caller wanted no document; the rows are still deleted and
        // counted.
        WriteDeletedKey(writer ? &*writer : nullptr, Is4x(), "ICON_ID", key);
        return true;
    });
    // Runs after a failed batch too, so the document is closed in either case and the outcome is
    // told by the return value and message.
    if (writer) writer->EndDocument();
    return ok;
}

bool TPlatform::DeleteIcon(const TRPL_KEY& key, std::string& message) {
    // The numbers are put straight into the text through SqlInt, so the statement has no
    // parameters to bind. On 4.x key.DbID is ignored.
    const std::string sql = Is4x() ? "DELETE FROM ICONS WHERE ICON_ID=" + SqlInt(key.ID)
                                   : "DELETE FROM ICONS WHERE RPL_GUID_DB=" + SqlInt(key.DbID) +
                                         " AND RPL_GUID_ID=" + SqlInt(key.ID);
    return ExecSingleRecordStatement(*this, sql, message);
}

}  // namespace kx
