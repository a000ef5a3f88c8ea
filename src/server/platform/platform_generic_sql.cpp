// The generic SQL operations of the data platform: selects into DATASET
// documents or text tables, single values and keys, statements with or
// without parameter documents, record writes, scripts and new keys.
#include <charconv>
#include <optional>
#include <ostream>
#include <vector>

#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "common/records/rpl_key.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/sql_statement_text.h"
#include "server/platform/sql/sql_text_table.h"

namespace kx {
namespace {

// Closes the statement without letting a failure to close hide the result.
void CloseQuietly(TIBSQL& sql) {
    try {
        sql.Close();
    } catch (const std::exception&) {
    }
}

std::string ErrorText(const std::exception& e) { return OneLineError(e.what()); }

// A script stream in UTF-8 (with or without its mark) is taken as it is;
// anything else is windows-1250, the code page scripts travel in.
std::string ScriptStreamText(std::string_view bytes) {
    // The three mark bytes are cut off so that they do not become part of the first statement. A
    // stream shorter than three bytes just compares unequal, so no length check is needed.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    // Plain ASCII is valid UTF-8 and leaves here unchanged; the conversion is reached only by
    // bytes that cannot be UTF-8.
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1250ToUtf8(bytes);
}

// Reads a whole decimal number and gives 0 for everything else. "42 " gives 42 because trailing
// blanks and control characters are cut, while " 42", "+42", "42x", an empty text and a number
// beyond 64 bits all give 0, the value of an empty key half.
int64_t ParseKeyHalf(std::string_view text) {
    int64_t value = 0;
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so the end
    // pointer is compared too; otherwise "42x" would pass as 42.
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

// The child elements of a record, after checking that each name may enter an
// SQL text.
std::vector<XmlNode> CheckedRecordChildren(const XmlNode& record) {
    std::vector<XmlNode> children = record.children();
    for (const XmlNode& child : children)
        if (!IsSqlIdentifier(child.name())) throw EDBError("Invalid column name '" + child.name() + "'");
    return children;
}

// Drops the space character only; tabs and line breaks stay in the text.
std::string RemoveBlanks(std::string_view text) {
    std::string out;
    for (char ch : text)
        if (ch != ' ') out += ch;
    return out;
}

// "DBID_COLUMN,ID_COLUMN" or ",ID_COLUMN"; without a comma no key column.
void SplitKeyColumns(std::string_view keyColumns, std::string& dbIdColumn, std::string& idColumn) {
    const std::string keys = RemoveBlanks(keyColumns);
    const size_t comma = keys.find(',');
    // Both outputs keep what the caller put in them, here empty strings, and an empty column name
    // later means that this key half is not collected.
    if (comma == std::string::npos) return;
    dbIdColumn = keys.substr(0, comma);
    // A second comma ends the ID column: "A,B,C" gives A and B, and the rest is ignored.
    const size_t end = keys.find(',', comma + 1);
    idColumn = keys.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
}

// The list must begin and end with a comma, so that only whole names match: CODE is not found in
// ",CODE_X," because ",CODE," does not occur there. The comparison is case-sensitive.
bool InFramedList(const std::string& framed, std::string_view name) {
    return framed.find("," + std::string(name) + ",") != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- pattern

void TPlatform::PrepareQuery(const std::string& sql) {
    // The guard comes first, so a text it rejects with an exception leaves Query untouched. Query
    // is one statement shared by the operations here and may still be open from an earlier use,
    // hence the Close before the new text is set.
    GuardUserSql(sql);
    Query->Close();
    Query->SetSQL(sql);
    Query->Prepare();
}

// Runs body on the shared Query and ends the transaction only when StartTransaction returned true.
// Otherwise the transaction belongs to an outer caller, who gets the bare result and has to commit
// or roll back himself. An exception from body becomes errorText and a false result.
template <class Body>
bool TPlatform::RunOwned(std::string& errorText, bool rollbackOnFailure, Body&& body) {
    const bool own = StartTransaction();
    bool ok = false;
    try {
        // A body may also fail by returning false without an exception; it must then have set
        // errorText itself, as WriteSelect does.
        ok = body();
    } catch (const std::exception& e) {
        errorText = ErrorText(e);
    }
    // The statement is closed before the transaction ends, and also when an outer caller owns it,
    // so no cursor stays open behind the result.
    CloseQuietly(*Query);
    if (!own) return ok;
    if (!ok) {
        // SqlExec and SqlExecParams ask for the rollback, so that a failed change leaves nothing
        // behind. The other callers let a failed run end with a commit.
        if (rollbackOnFailure)
            Rollback();
        else
            Commit(errorText);
        return false;
    }
    // The commit gets a string of its own because SqlExec passes its result text as errorText: on
    // success the row count in it must survive.
    std::string commitError;
    if (Commit(commitError)) return true;
    errorText = OneLineError(commitError);
    return false;
}

// ---------------------------------------------------------------- selects

bool TPlatform::WriteSelect(const std::string& text, TRowRange range, const XmlNode* paramRow,
                            const TSelectOutput& output, std::string& errorText) {
    // The kind is checked before anything is prepared, so an insert or a delete sent as a select
    // never reaches the database.
    if (GetSQLStatementKind(text) != sqkSelect) {
        errorText = "noSelectStatement";
        return false;
    }
    PrepareQuery(text);
    if (paramRow && Query->Params().GetCount() > 0) FillParamsFromRow(*Query, *paramRow);
    Query->ExecQuery();
    // This has to be read after ExecQuery and before a writer moves the cursor. A statement
    // without fields counts as empty too.
    if (output.isEmpty) *output.isEmpty = Query->FieldCount() == 0 || Query->Eof();
    // Text output wins over the choice of the streaming writer, and withTypes matters only to
    // WriteDataSetXML.
    if (output.asText)
        WriteSQLResultAsText(*Query, output.out, range.first, 0, {}, 0, range.last);
    else if (output.streamingWriter)
        WriteDataSetXML(*Query, output.out, range.first, range.last, output.withTypes);
    else
        WriteDataSetStream(*Query, output.out, range.first, range.last);
    return true;
}

bool TPlatform::SqlSelect(const std::string& sql, std::ostream& out, std::string& errorText, bool asText,
                          bool* isEmpty, bool takeWholeText) {
    errorText.clear();
    return RunOwned(errorText, false, [&] {
        std::string text = sql;
        // The row range is cut from the front of the text, which is why a copy is used. With
        // takeWholeText the statement runs exactly as received, with the default range.
        const TRowRange range = takeWholeText ? TRowRange{} : TakeRowRangePrefix(text);
        // The third value chooses the writer: false leads to WriteDataSetStream here, while
        // SqlSelectParams passes true and gets WriteDataSetXML.
        return WriteSelect(text, range, nullptr, {out, asText, false, true, isEmpty}, errorText);
    });
}

bool TPlatform::SqlSelectParams(const std::string& sql, std::string_view params, std::ostream& out,
                                std::string& errorText, bool asText, bool withTypes) {
    errorText.clear();
    return RunOwned(errorText, false, [&] {
        const std::optional<XmlDocument> doc = LoadParamDocument(params);
        std::string text = sql;
        TRowRange range;
        // A statement in the argument wins over the one in the parameter document. Only the
        // argument may carry a row range prefix; the document's statement runs with the default
        // range.
        if (text.empty())
            text = doc ? ParamDocumentSQL(*doc) : std::string();
        else
            range = TakeRowRangePrefix(text);
        // Without a document the row is an empty node, not a null pointer, so a statement with
        // parameters still goes through FillParamsFromRow.
        const XmlNode row = doc ? ParamDocumentRow(*doc) : XmlNode();
        return WriteSelect(text, range, &row, {out, asText, true, withTypes, nullptr}, errorText);
    });
}

// Treats an error as "nothing found": the message is dropped, and found stays false when
// preparing, running or reading throws. The body returns true even if read finds nothing, since an
// empty result is no failure. Only read's answer is returned, not the outcome of the commit.
template <class Read>
bool TPlatform::SelectQuietly(const std::string& sql, Read&& read) {
    bool found = false;
    std::string ignored;
    RunOwned(ignored, false, [&] {
        PrepareQuery(sql);
        Query->ExecQuery();
        found = read(*Query);
        return true;
    });
    return found;
}

// True means that the statement gave at least one row. False covers a failed statement, an empty
// result and a statement without result fields alike.
bool TPlatform::ExecSQL(const std::string& sql) {
    return SelectQuietly(sql, [](TIBSQL& q) { return q.FieldCount() > 0 && !q.Eof(); });
}

// The key is cleared first, so after false it is empty. The select must give the database half as
// its first field and the ID as its second.
bool TPlatform::SelectKey(const std::string& sql, TRPL_KEY& key) {
    key = {};
    return SelectQuietly(sql, [&key](TIBSQL& q) {
        if (q.FieldCount() < 2 || q.Eof()) return false;
        key = {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
        return true;
    });
}

// An empty string stands for no row, a null, a blank value and a failed query alike; a caller who
// must tell them apart cannot use this method.
std::string TPlatform::SelectValue(const std::string& sql) {
    std::string value;
    SelectQuietly(sql, [&value](TIBSQL& q) {
        if (q.FieldCount() < 1 || q.Eof() || q.Fields(0).GetIsNull()) return false;
        value = q.Fields(0).GetAsTrimString();
        return true;
    });
    return value;
}

// ---------------------------------------------------------------- statements

bool TPlatform::SqlExec(const std::string& sql, std::string& resultText) {
    resultText.clear();
    return RunOwned(resultText, true, [&] {
        PrepareQuery(sql);
        Query->ExecQuery();
        // One string serves both outcomes: "3" after three changed rows, or the error text when
        // the method returns false.
        resultText = std::to_string(Query->RowsAffected);
        return true;
    });
}

bool TPlatform::SqlExecParams(const std::string& sql, std::string_view params, std::string& resultText) {
    resultText.clear();
    return RunOwned(resultText, true, [&] {
        const std::optional<XmlDocument> doc = LoadParamDocument(params);
        PrepareQuery(sql.empty() && doc ? ParamDocumentSQL(*doc) : sql);
        // This call is made without asking whether the statement has parameters or a document came
        // with it; without a document the row is an empty node.
        FillParamsFromRow(*Query, doc ? ParamDocumentRow(*doc) : XmlNode());
        Query->ExecQuery();
        resultText = std::to_string(Query->RowsAffected);
        return true;
    });
}

// The name is joined into the SQL text, so it must be a fixed identifier such as KX_USER, while
// the value travels as a parameter. The cast gives the parameter its type and limits the value to
// 63 characters.
void TPlatform::SetSessionContext(const std::string& name, const std::string& value) {
    std::string errorText;
    const bool ok = RunOwned(errorText, false, [&] {
        PrepareQuery("select rdb$set_context('USER_SESSION', '" + name +
                     "', cast(:V as varchar(63))) from rdb$database");
        // An empty value is sent as null, which removes the variable from the session instead of
        // storing an empty string.
        if (value.empty())
            Query->ParamByName("V").SetNull();
        else
            Query->ParamByName("V").SetAsString(value);
        Query->ExecQuery();
        return true;
    });
    // A failure is thrown, not returned, so that OpenWithRole cannot go on without the variable;
    // Login turns the exception into its error text.
    if (!ok) throw EDatabaseError(errorText);
}

// ---------------------------------------------------------------- records

bool TPlatform::ExecRecord(const std::string& statement, const std::vector<XmlNode>& children,
                           bool everyChildNamed, const std::string& dbIdColumn, const std::string& idColumn,
                           TRPL_KEY* key, std::string& resultText) {
    // No transaction is started or ended here, unlike in the operations built on RunOwned: the
    // caller must have one and must decide what happens to it after a false result.
    bool ok = false;
    try {
        PrepareQuery(statement);
        for (const XmlNode& child : children) {
            const std::string name = child.name();
            TIBXSQLVAR* param = Query->FindParam(name);
            if (!param) {
                // SqlExecRecord insists that each child has a parameter; SqlExecRecord4 does not
                // and skips the children without one.
                if (everyChildNamed) throw EDBError("Param '" + name + "' not found.");
                continue;  // a column the statement does not name
            }
            SetParamFromXML(child, *param);
            // The key is collected from the record's text before the statement runs, so its
            // content counts only when the method returns true. A null value leaves that half as
            // it was.
            if (key && !param->GetIsNull()) {
                if (!dbIdColumn.empty() && name == dbIdColumn) key->DbID = ParseKeyHalf(child.text());
                if (!idColumn.empty() && name == idColumn) key->ID = ParseKeyHalf(child.text());
            }
        }
        Query->ExecQuery();
        resultText = std::to_string(Query->RowsAffected);
        ok = true;
    } catch (const std::exception& e) {
        resultText = ErrorText(e);
    }
    CloseQuietly(*Query);
    return ok;
}

bool TPlatform::SqlExecRecord(const std::string& sqlTemplate, const XmlNode& record, bool leaveKeysOut,
                              const std::string& dbIdColumn, const std::string& idColumn, TRPL_KEY* key,
                              std::string& resultText) {
    resultText.clear();
    std::vector<XmlNode> children;
    std::string statement = sqlTemplate;
    try {
        // Child names become part of the SQL text, so they are all checked before the statement is
        // put together.
        children = CheckedRecordChildren(record);
        std::vector<std::string> names;
        for (const XmlNode& child : children) {
            std::string name = child.name();
            // Key columns may be kept out of the generated column list, but they stay in children
            // and are bound later. With ID as the key and NAME as data, only NAME enters the list,
            // and the template itself must contain :ID, or ExecRecord reports the parameter as not
            // found.
            if (!(leaveKeysOut && (name == dbIdColumn || name == idColumn))) names.push_back(std::move(name));
        }
        statement = RecordStatementText(sqlTemplate, GetSQLStatementKind(sqlTemplate), names);
    } catch (const std::exception& e) {
        resultText = ErrorText(e);
        return false;
    }
    return ExecRecord(statement, children, true, dbIdColumn, idColumn, key, resultText);
}

bool TPlatform::SqlExecRecord4(const std::string& sqlTemplate, const std::string& allowedColumns,
                               const XmlNode& record, const std::string& keyColumns, TRPL_KEY* key,
                               std::string& resultText) {
    resultText.clear();
    const int kind = GetSQLStatementKind(sqlTemplate);
    if (kind != sqkInsert && kind != sqkUpdate && kind != sqkDelete) {
        resultText = OneLineError("SqlExecRecord4: INVALID SQL:" + sqlTemplate);
        return false;
    }
    // The frame makes whole-name matching possible: "CODE, NAME" becomes ",CODE,NAME,". An empty
    // list becomes ",,", which is refused below except for a delete, as that takes no column list.
    const std::string allowed = "," + RemoveBlanks(allowedColumns) + ",";
    if (kind != sqkDelete && allowed == ",,") {
        resultText = "SqlExecRecord4: no columns allowed";
        return false;
    }
    // Cleared only after the checks above, so a refused call leaves the caller's key as it was.
    if (key) *key = {};
    std::string dbIdColumn, idColumn;
    SplitKeyColumns(keyColumns, dbIdColumn, idColumn);
    std::vector<XmlNode> children;
    std::string statement = sqlTemplate;
    try {
        children = CheckedRecordChildren(record);
        std::vector<std::string> names;
        // Columns that are not allowed are left out without an error. They stay in children,
        // though, and are still bound if the template itself names a parameter for them, as a key
        // in a where clause needs.
        for (const XmlNode& child : children)
            if (InFramedList(allowed, child.name())) names.push_back(child.name());
        if (kind != sqkDelete) statement = RecordStatementText(sqlTemplate, kind, names);
    } catch (const std::exception& e) {
        resultText = ErrorText(e);
        return false;
    }
    return ExecRecord(statement, children, false, dbIdColumn, idColumn, key, resultText);
}

// ---------------------------------------------------------------- scripts

bool TPlatform::ExecScriptStream(std::string_view script, std::string& errorText) {
    return ExecScript(ScriptStreamText(script), errorText);
}

bool TPlatform::ExecScript(const std::string& script, std::string& errorText) {
    errorText.clear();
    try {
        // The check comes before StartTransaction, so a refused script leaves no transaction to
        // end.
        GuardUserSql(script);
    } catch (const EDBError& e) {
        errorText = e.what();
        return false;
    }
    const bool own = StartTransaction();
    // Script and ScriptErrors are kept between runs, so the text, the terminator and the collected
    // errors are all set anew here.
    Script->SetText(script);
    Script->Terminator = ";";
    ScriptErrors.clear();
    try {
        // A script that does not validate is not run, and says so.
        if (Script->Validate())
            Script->ExecuteScript();
        else
            errorText = "Invalid or empty script";
    } catch (const std::exception& e) {
        errorText = OneLineError(e.what());
    }
    // Errors arrive in two ways, as an exception and collected in ScriptErrors. Both are joined,
    // because an empty text is what counts as success below.
    if (!ScriptErrors.empty()) {
        if (!errorText.empty()) errorText += ' ';
        errorText += ScriptErrors;
    }
    errorText = OneLineError(errorText);
    const bool ok = errorText.empty();
    // Inside an outer transaction a failed script is only reported; undoing its earlier statements
    // is up to the owner.
    if (!own) return ok;
    if (!ok) {
        Rollback();
        return false;
    }
    return Commit(errorText);
}

// ---------------------------------------------------------------- keys

bool TPlatform::DrawKey(const std::string& sql, const std::string& generator, TRPL_KEY& key, bool wantDbID,
                        bool wantID, std::string& errorText) {
    return RunOwned(errorText, false, [&] {
        PrepareQuery(sql);
        Query->ExecQuery();
        if (Query->Eof()) throw EDBError("Generator " + generator + " gave no key");
        if (wantDbID) key.DbID = Query->Fields(0).GetAsInt64();
        // The ID is the last field: index 1 when both halves are asked for, index 0 when it is
        // asked for alone.
        if (wantID) {
            // A zero would be the empty key: never hand it out as a new one.
            const int64_t id = Query->Fields(Query->FieldCount() - 1).GetAsInt64();
            if (id == 0) throw EDBError("Generator " + generator + " gave no key");
            key.ID = id;
        }
        return true;
    });
}

// Draws a 3.x key in one select. A gen_id step of 0 reads the database half without changing it,
// and a step of 1 takes the next ID. Generators stand outside transactions, so a drawn number is
// not given back by a rollback.
bool TPlatform::NewKey(bool wantDbID, bool wantID, TRPL_KEY& key, const std::string& generator,
                       std::string& errorText) {
    if (DBVersionMajor == 4) throw EAssertionFailed("NewKey: not for a 4.x database");
    errorText.clear();
    if (!wantDbID && !wantID) return true;
    // The generator name is joined into the SQL text. It is checked only when an ID is wanted,
    // since the database half comes from a fixed generator.
    if (wantID && !IsSqlIdentifier(generator)) {
        errorText = "Invalid generator name '" + generator + "'";
        return false;
    }
    std::string sql;
    if (wantDbID && wantID)
        sql = "select gen_id(rpl_db_guid,0) as DB ,gen_id(" + generator + ",1) as ID from rdb$database";
    else if (wantID)
        sql = "select gen_id(" + generator + ",1) as ID from rdb$database";
    else
        sql = "select gen_id(rpl_db_guid,0) as DB from rdb$database";
    return DrawKey(sql, wantID ? generator : "rpl_db_guid", key, wantDbID, wantID, errorText);
}

bool TPlatform::NewID(int64_t dbID, TRPL_KEY& key, const std::string& generator, std::string& errorText) {
    if (DBVersionMajor != 4) throw EAssertionFailed("NewID: not for a 3.x database");
    errorText.clear();
    if (!IsSqlIdentifier(generator)) {
        errorText = "Invalid generator name '" + generator + "'";
        return false;
    }
    // The ID is drawn into a local key that already holds dbID, so the caller's key changes only
    // on success.
    TRPL_KEY drawn{dbID, 0};
    if (!DrawKey("select gen_id(" + generator + ",1) as newID from dual", generator, drawn, false, true,
                 errorText))
        return false;
    key = drawn;
    return true;
}

}  // namespace kx
