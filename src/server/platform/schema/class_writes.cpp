// Class writes: inserts and updates with their change lists, deletes and
// moves, in batches under the batch rule and by single key.
#include <optional>
#include <ostream>
#include <string>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/record_batch.h"
#include "server/platform/schema/schema_defs_sql.h"

namespace kx {

namespace {

// The class columns a 4.x row may set. SOL_ID and CLASS_ID are missing on purpose: an update must
// not change the key, and InsertClasses adds SOL_ID itself and writes the new CLASS_ID into the
// statement.
constexpr const char* kClassColumns4 =
    "PARENT_SOL_ID,PARENT_ID,ICON_ID,NAME,NOTE,FIXED_NAME,FLAG_DB,STATE_FLAG,FLAG_TYPE,FLAG_USAGE,FLAG_TREE,"
    "FLAG_SECURED";
constexpr const char* kExpressions = ",EXPR_DATA,EXPR_DATA_TO,EXPR_EXTENSION,MSG_DATA,MSG_DATA_TO,MSG_EXTENSION";
// The parameters are filled from the row being applied, which must therefore carry both key parts.
// SingleClassWhere is the form for a key already at hand.
constexpr const char* kByClass3 = " WHERE RPL_GUID_DB=:RPL_GUID_DB AND RPL_GUID_ID=:RPL_GUID_ID";
constexpr const char* kByClass4 = " WHERE SOL_ID=:SOL_ID AND CLASS_ID=:CLASS_ID";

// The columns of a class's property rows by database version.
std::string ClassPropColumns4(TPlatform& p, bool insertOfNewClass) {
    // For a new class the statement already names the class key and its values, so the key columns
    // must not appear a second time. Rows for an existing class bring the key themselves.
    std::string columns = insertOfNewClass ? "PROPERTY_ID,DATA,DATA_TO,SC_FLAG,FLAG_DB"
                                           : "CSOL_ID,CLASS_ID,PROPERTY_ID,DATA,DATA_TO,SC_FLAG,FLAG_DB";
    if (p.IsDBVersionAtLeast(4, 0, 0, 2)) {
        columns += std::string(",FLAG_EMPTY,FLAG_ARRAY") + kExpressions;
        if (!insertOfNewClass && ClassPropsHaveExtension(p)) columns += ",EXTENSION";
    }
    return columns;
}

// base differs for the same reason as above: with the class key for an existing class, without it
// for a new one.
std::string ClassRelColumns4(TPlatform& p, const char* base) {
    return std::string(base) + (p.IsDBVersionAtLeast(4, 0, 0, 2) ? ",FLAG_EMPTY,FLAG_ARRAY" : "");
}

// One list row; a failure is kept as the row's failure text when none is.
bool NoteRowResult(bool ok, const std::string& result, std::string& failure) {
    // Only the first failure is kept. If rows 2 and 4 fail, the text is that of row 2.
    if (!ok && failure.empty()) failure = result;
    return ok;
}

// Ties a list of the change row to the statement that is run for each of its rows. The %s places
// take the columns and values of the row.
struct TListStatement {
    const char* list;
    std::string sql;
    std::string columns;  // 4.x allowed columns ("" for deletes)
    const char* keyColumns;
};

// Applies the lists in order; the number of rows that took effect.
int ApplyLists(TPlatform& p, bool v4, const TRowLists& lists, const std::vector<TListStatement>& statements,
               std::string& failure) {
    // A row that fails does not stop the rest; it is just not counted. Five rows with one failure
    // give 4.
    int done = 0;
    for (const TListStatement& s : statements)
        for (const XmlNode& row : lists.Rows(s.list)) {
            std::string result;
            // The column list and the key columns matter on 4.x only; before that they are not
            // passed on, which is why the entries of UpdateLists3 leave them empty.
            const bool ok = v4 ? p.SqlExecRecord4(s.sql, s.columns, row, s.keyColumns, nullptr, result)
                               : p.SqlExecRecord(s.sql, row, false, "", "", nullptr, result);
            if (NoteRowResult(ok, result, failure)) ++done;
        }
    return done;
}

// The lists run in the order given here, not in the order of the input. Deletes come before
// inserts for each kind of row, so an entry that is removed and added again in one change does not
// meet its old row.
std::vector<TListStatement> UpdateLists4(TPlatform& p, const TRowLists& lists) {
    // The property columns are worked out only if a list needs them. Otherwise the two entries
    // stay in place with empty columns, which does no harm because they have no rows.
    const bool props = lists.List("PROPS_INSERTED") || lists.List("PROPS_UPDATED");
    const std::string propColumns = props ? ClassPropColumns4(p, false) : std::string();
    std::vector<TListStatement> s = {
        {"PROPS_DELETED", "DELETE FROM CLASS_PROPS WHERE CPROP_ID=:CPROP_ID", "", ",CPROP_ID"},
        {"PROPS_INSERTED", "INSERT INTO CLASS_PROPS(%s) VALUES(%s)", propColumns, ""},
        {"PROPS_UPDATED", "UPDATE CLASS_PROPS SET %s WHERE CPROP_ID=:CPROP_ID", propColumns, ",CPROP_ID"},
        {"RELS_DELETED", "DELETE FROM CLASS_RELS WHERE CREL_ID=:CREL_ID", "", ",CREL_ID"},
        {"RELS_INSERTED", "INSERT INTO CLASS_RELS(%s) VALUES(%s)", ClassRelColumns4(p, "CSOL_ID,CLASS_ID,RELATION_ID,FLAG_DB"), ""}};
    if (p.IsDBVersionAtLeast(4, 0, 0, 2))
        s.push_back({"RELS_UPDATED", "UPDATE CLASS_RELS SET %s WHERE CREL_ID=:CREL_ID", "FLAG_EMPTY,FLAG_ARRAY", ",CREL_ID"});
    // A child entry is found by all three of its columns. It holds nothing else, so there is no
    // update list for it.
    s.push_back({"CHILD_DELETED",
                 "DELETE FROM CLASS_CN_CHILDREN WHERE  SOL_ID=:SOL_ID and CLASS_ID=:CLASS_ID and CHILD_ID=:CHILD_ID", "",
                 ""});
    s.push_back({"CHILD_INSERTED", "INSERT INTO CLASS_CN_CHILDREN (%s) VALUES(%s)", "SOL_ID,CLASS_ID,CHILD_ID", ""});
    return s;
}

// Before 4.x these rows have no single id: each is found by the key of the property, relation or
// theme together with the key of the class. Themes are handled only here, while child entries and
// relation updates are handled only on 4.x.
std::vector<TListStatement> UpdateLists3() {
    const std::string byClass = " AND CLASSES_DB=:CLASSES_DB AND CLASSES_ID=:CLASSES_ID";
    return {{"PROPS_DELETED",
             "DELETE FROM CLASS_PROPS WHERE PROPERTIES_DB=:PROPERTIES_DB AND PROPERTIES_ID=:PROPERTIES_ID" + byClass, "", ""},
            {"PROPS_INSERTED", "INSERT INTO CLASS_PROPS(%s) VALUES(%s)", "", ""},
            {"PROPS_UPDATED",
             "UPDATE CLASS_PROPS SET %s WHERE PROPERTIES_DB=:PROPERTIES_DB AND PROPERTIES_ID=:PROPERTIES_ID" + byClass, "", ""},
            {"RELS_DELETED",
             "DELETE FROM CLASS_RELS WHERE RELATIONS_DB=:RELATIONS_DB AND RELATIONS_ID=:RELATIONS_ID" + byClass, "", ""},
            {"RELS_INSERTED", "INSERT INTO CLASS_RELS(%s) VALUES(%s)", "", ""},
            {"THEMES_DELETED", "DELETE FROM CLASS_THEMES WHERE THEMES_DB=:THEMES_DB AND THEMES_ID=:THEMES_ID" + byClass, "", ""},
            {"THEMES_INSERTED", "INSERT INTO CLASS_THEMES(%s) VALUES(%s)", "", ""}};
}

// Puts the key into the text as numbers, for statements that have no row to bind from.
std::string SingleClassWhere(bool v4, const TRPL_KEY& key) {
    return std::string(v4 ? " WHERE SOL_ID=" : " WHERE RPL_GUID_DB=") + SqlInt(key.DbID) +
           (v4 ? " AND CLASS_ID=" : " AND RPL_GUID_ID=") + SqlInt(key.ID);
}

}  // namespace

// For each row a key is drawn, the class is written, and then its lists are written under that
// key. A row without a key or a class stops before its lists.
bool TPlatform::InsertClasses(std::string_view input, TRPL_KEYS* keys, std::string& message) {
    const bool v4 = Is4x();
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        const TRowLists lists(row, v4 ? std::initializer_list<const char*>{"PROPS_INSERTED", "RELS_INSERTED", "CHILD_INSERTED"}
                                      : std::initializer_list<const char*>{"PROPS_INSERTED", "RELS_INSERTED", "THEMES_INSERTED"});
        TRPL_KEY key;
        std::string result;
        bool ok = false;
        if (v4) {
            // On 4.x only the id is generated.
            if (!NewID(0, key, "rpl_classes_id", failure)) return false;
            // The solution comes from the row and must be set after NewID and before the lists,
            // which use this key as the class they belong to.
            key.DbID = ElementInt(row, "SOL_ID");
            ok = SqlExecRecord4("INSERT INTO CLASSES(CLASS_ID,%s) VALUES(" + SqlInt(key.ID) + ",%s)",
                                std::string("SOL_ID,") + kClassColumns4 + (IsDBVersionAtLeast(4, 0, 0, 2) ? ",DEF_OBJ_NAME" : ""),
                                row, "", nullptr, result);
        } else {
            // Before 4.x both parts of the key are new, and nothing of it is taken from the row.
            if (!NewKey(true, true, key, "rpl_classes_id", failure)) return false;
            ok = SqlExecRecord("INSERT INTO CLASSES(RPL_GUID_DB,RPL_GUID_ID,%s) VALUES(" + SqlKey(key) + ",%s)", row,
                               false, "", "", nullptr, result);
        }
        if (!RecordStatementDone(ok, result, failure)) return false;
        // Reached only when the class itself was written, so keys holds no entry for a failed row.
        if (keys) keys->push_back(key);
        // With key {5, 120} the values begin with 5 and 120, matching the two class columns that
        // each insert below names first. The rest is filled in from the list row.
        const std::string values = " VALUES(" + SqlKey(key) + ",%s)";
        // A failed list row does not undo or fail the class: the row counts as inserted, and the
        // text of the failure is dropped.
        std::string ignored;
        if (v4)
            ApplyLists(*this, true, lists,
                       {{"PROPS_INSERTED", "INSERT INTO CLASS_PROPS(CSOL_ID,CLASS_ID,%s)" + values,
                         ClassPropColumns4(*this, true), ""},
                        {"RELS_INSERTED", "INSERT INTO CLASS_RELS(CSOL_ID,CLASS_ID,%s)" + values,
                         ClassRelColumns4(*this, "RELATION_ID,FLAG_DB"), ""},
                        {"CHILD_INSERTED", "INSERT INTO CLASS_CN_CHILDREN(SOL_ID,CLASS_ID,%s)" + values, "CHILD_ID", ""}},
                       ignored);
        else
            ApplyLists(*this, false, lists,
                       {{"PROPS_INSERTED", "INSERT INTO CLASS_PROPS(CLASSES_DB,CLASSES_ID,%s)" + values, "", ""},
                        {"RELS_INSERTED", "INSERT INTO CLASS_RELS(CLASSES_DB,CLASSES_ID,%s)" + values, "", ""},
                        {"THEMES_INSERTED", "INSERT INTO CLASS_THEMES(CLASSES_DB,CLASSES_ID,%s)" + values, "", ""}},
                       ignored);
        return true;
    });
}

// A row may change the class itself, its lists or both. The class comes first, and the lists are
// left alone if that update fails.
bool TPlatform::UpdateClasses(std::string_view input, TRPL_KEYS* keys, bool synchronise, std::string& message) {
    const bool v4 = Is4x();
    const std::string columns = std::string(kClassColumns4) +
                                (IsDBVersionAtLeast(4, 0, 0, 2)
                                     ? std::string(",DEF_OBJ_NAME,FLAG_EMPTY,FLAG_ARRAY") + kExpressions
                                     : std::string());
    return RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        // The names for both versions are gathered here; which of them are applied is settled by
        // UpdateLists4 or UpdateLists3.
        const TRowLists lists(row, {"PROPS_INSERTED", "PROPS_DELETED", "PROPS_UPDATED", "RELS_INSERTED", "RELS_DELETED",
                                    "RELS_UPDATED", "CHILD_INSERTED", "CHILD_DELETED", "THEMES_INSERTED",
                                    "THEMES_DELETED"});
        // The key takes two elements, so only a row with more than two has a column of the class
        // to set. A row with just SOL_ID, CLASS_ID and its lists skips the update.
        const bool own = ColumnElements(row).size() > 2;
        TRPL_KEY key = ListOnlyRowKey(row, v4, "SOL_ID", "CLASS_ID");
        bool done = false;
        // Stays true for a row that has only lists, since no class update stands in the way.
        bool listsApply = true;
        if (own) {
            std::string result;
            const bool ok = v4 ? SqlExecRecord4(std::string("UPDATE CLASSES SET %s") + kByClass4, columns, row,
                                                "SOL_ID,CLASS_ID", &key, result)
                               : SqlExecRecord(std::string("UPDATE CLASSES SET %s") + kByClass3, row, true,
                                               "RPL_GUID_DB", "RPL_GUID_ID", &key, result);
            done = RecordStatementDone(ok, result, failure);
            listsApply = done;
        }
        if (listsApply) {
            std::string listFailure;
            const int changed = ApplyLists(*this, v4, lists, v4 ? UpdateLists4(*this, lists) : UpdateLists3(), listFailure);
            // After a successful class update the lists cannot turn the row into a failure. For a
            // row with lists alone, one list row that took effect is enough: two out of three make
            // it done.
            done = done || changed > 0;
            // The text from the lists is used only if nothing took effect and no earlier reason is
            // known.
            if (!done && failure.empty()) failure = listFailure;
        }
        if (done && keys) keys->push_back(key);
        if (synchronise) {
            // Its outcome is not the row's.
            std::string ignored;
            const TRPL_KEY synchroKey = ListOnlyRowKey(row, v4, "SOL_ID", "CLASS_ID");
            // The empty key stands for all classes of the tree. The deleted lists go along so that
            // the classes below lose the same entries; the objects are aligned only after that has
            // succeeded. It has to follow ApplyLists, because both steps read the definitions just
            // stored.
            if (SynchroClassChildren(synchroKey, TRPL_KEY{}, lists.List("RELS_DELETED"), lists.List("PROPS_DELETED"),
                                     ignored))
                SynchroClassObjects(synchroKey, ignored);
        }
        return done;
    });
}

// With purge the classes are removed from the table; without it they stay and only get STATE_FLAG
// 1. out may be null, and the keys are then not listed.
bool TPlatform::DeleteClasses(std::string_view input, std::ostream* out, bool purge, int& count,
                              std::string& message) {
    count = 0;
    const bool v4 = Is4x();
    const std::string head = purge ? "DELETE FROM CLASSES" : "UPDATE CLASSES SET STATE_FLAG=1";
    std::optional<TDataSetWriter> writer;
    // The writer exists only if there is an output, and each later use tests for it.
    if (out) writer.emplace(*out), writer->BeginDocument();
    const bool ok = RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        // key is filled from the key columns of the row, for use in the output below.
        const bool done = v4 ? SqlExecRecord4(head + kByClass4, "SOL_ID,CLASS_ID", row, "SOL_ID,CLASS_ID", &key, result)
                             : SqlExecRecord4(head + kByClass3, "STATE_FLAG", row, "RPL_GUID_DB,RPL_GUID_ID", &key, result);
        if (!RecordStatementDone(done, result, failure)) return false;
        // Counts the rows that took effect, whether or not they are also written out.
        ++count;
        if (writer) {
            writer->BeginRow();
            // The field names are the same for both versions; on 4.x they carry SOL_ID and
            // CLASS_ID. MoveClasses, by contrast, changes the names with the version.
            writer->WriteIntegerField("RPL_GUID_DB", key.DbID);
            writer->WriteIntegerField("RPL_GUID_ID", key.ID);
            writer->EndRow();
        }
        return true;
    });
    // The document is closed even if the batch fails, so the output does not break off in the
    // middle.
    if (writer) writer->EndDocument();
    return ok;
}

// The same two ways of deleting as in DeleteClasses, for a single key and without a batch.
bool TPlatform::DeleteClass(const TRPL_KEY& key, std::string& message, bool purge) {
    const std::string head = purge ? "DELETE FROM CLASSES" : "UPDATE CLASSES SET STATE_FLAG=1";
    return ExecSingleRecordStatement(*this, head + SingleClassWhere(Is4x(), key), message);
}

bool TPlatform::MoveClasses(std::string_view input, std::ostream* out, int& count, std::string& message) {
    count = 0;
    const bool v4 = Is4x();
    // These names serve both for reading the new parent from the row and for writing it out.
    const char* parentDb = v4 ? "PARENT_SOL_ID" : "PARENT_CLASSES_DB";
    const char* parentId = v4 ? "PARENT_ID" : "PARENT_CLASSES_ID";
    std::optional<TDataSetWriter> writer;
    if (out) writer.emplace(*out), writer->BeginDocument();
    const bool ok = RunRecordBatch(*this, input, message, [&](const XmlNode& row, std::string& failure) {
        TRPL_KEY key;
        std::string result;
        // On 4.x the column list limits the statement to the two parent columns.
        const bool done = v4 ? SqlExecRecord4(std::string("UPDATE CLASSES SET %s") + kByClass4, "PARENT_SOL_ID,PARENT_ID",
                                              row, "SOL_ID,CLASS_ID", &key, result)
                             : SqlExecRecord(std::string("UPDATE CLASSES SET %s") + kByClass3, row, true, "RPL_GUID_DB",
                                             "RPL_GUID_ID", &key, result);
        if (!RecordStatementDone(done, result, failure)) return false;
        ++count;
        const XmlNode db = row.child(parentDb), id = row.child(parentId);
        // The move is already done and counted here. A row that lacks one of the parent elements
        // only gives no output row.
        if (writer && db && id) {
            // A parent id of 0 marks the class as a top class. The mark goes to both parent
            // fields, so that with "5" and "0" the solution part is treated like the id.
            const bool root = id.text() == "0";
            writer->BeginRow();
            writer->WriteIntegerField(v4 ? "SOL_ID" : "RPL_GUID_DB", key.DbID);
            writer->WriteIntegerField(v4 ? "CLASS_ID" : "RPL_GUID_ID", key.ID);
            writer->WriteField({parentDb, TDataSetFieldType::Integer, db.text(), root});
            writer->WriteField({parentId, TDataSetFieldType::Integer, id.text(), root});
            writer->EndRow();
        }
        return true;
    });
    if (writer) writer->EndDocument();
    return ok;
}

bool TPlatform::MoveClass(const TRPL_KEY& key, const TRPL_KEY& parent, std::string& message) {
    const bool v4 = Is4x();
    // An empty parent makes the class a top class. Both columns must become NULL together, because
    // RootOrChildren4 looks for exactly that. With parent {5, 12} on 4.x the text is
    // PARENT_SOL_ID=5, PARENT_ID=12.
    const std::string set = parent.IsEmpty()
                                ? std::string(v4 ? "PARENT_SOL_ID=NULL, PARENT_ID=NULL"
                                                 : "PARENT_CLASSES_DB=NULL, PARENT_CLASSES_ID=NULL")
                                : std::string(v4 ? "PARENT_SOL_ID=" : "PARENT_CLASSES_DB=") + SqlInt(parent.DbID) +
                                      (v4 ? ", PARENT_ID=" : ", PARENT_CLASSES_ID=") + SqlInt(parent.ID);
    return ExecSingleRecordStatement(*this, "UPDATE CLASSES SET " + set + SingleClassWhere(v4, key), message);
}

}  // namespace kx
