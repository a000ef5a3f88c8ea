/*
 * Gives the object operations their common steps for transactions, selects, parameters and record
 * statements. An operation usually runs in RunInOwnTransaction, which ends just a transaction that
 * it started itself, so operations can be nested within a caller's transaction. Inside it,
 * TPlatformSQL prepares each statement, and the helpers bind, execute, read and close it. Failures
 * inside travel as exceptions and become an error text at the edge of the transaction pattern.
 */
#include "server/platform/sql/object_sql.h"

#include <charconv>
#include <exception>
#include <ostream>

#include "common/text/text_case.h"
#include "server/db/db_errors.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql/sql_statement_text.h"
#include "server/platform/sql/sql_text_table.h"

namespace kx {

TOwnTransaction::TOwnTransaction(TPlatform& platform, TMode mode) : p_(platform) {
    TIBTransaction& transaction = *p_.Transaction;
    const bool readsOnly = transaction.ReadsOnly;
    // ReadsOnly is changed just for this one start and put back on both ways out; otherwise later
    // transactions of the connection would be started with it as well.
    if (mode == TMode::ReadOnly) transaction.ReadsOnly = true;
    try {
        own_ = p_.StartTransaction();
    } catch (...) {
        transaction.ReadsOnly = readsOnly;
        throw;
    }
    transaction.ReadsOnly = readsOnly;
}

TOwnTransaction::~TOwnTransaction() {
    // Reached with work to undo when an exception or an early return passes over Finish and
    // FinishRead.
    if (own_ && !done_) p_.Rollback();
}

bool TOwnTransaction::Finish(bool ok, std::string& errorText) {
    // Within a caller's transaction nothing is ended here: the result goes back unchanged and the
    // caller decides about commit or rollback.
    if (!own_ || done_) return ok;
    // Set before the rollback or commit, so that the destructor does not roll back again if one of
    // them throws.
    done_ = true;
    if (!ok) {
        p_.Rollback();
        return false;
    }
    std::string commitError;
    if (p_.Commit(commitError)) return true;
    errorText = OneLineError(commitError);
    return false;
}

bool TOwnTransaction::FinishRead(bool ok, std::string& errorText) {
    if (!own_ || done_) return ok;
    done_ = true;
    std::string commitError;
    if (p_.Commit(commitError)) return ok;
    // After a failed read the body's own error text is kept; a commit failure is reported just
    // when the read itself succeeded.
    if (ok) errorText = OneLineError(commitError);
    return false;
}

TPlatformSQL::TPlatformSQL(TPlatform& platform, const std::string& sql)
    : TIBSQL(platform.Database.get(), platform.Transaction.get()) {
    // Comes before the text is set and prepared, so each statement built through this class passes
    // the check first.
    platform.GuardUserSql(sql);
    SetSQL(sql);
    Prepare();
}

bool FirstValueFound(TIBSQL& sql) {
    // The order matters: the first column is looked at only when the cursor is open and stands on
    // a row.
    return sql.GetOpen() && !sql.Eof() && !sql.Fields(0).GetIsNull();
}

std::string FieldText(TIBXSQLVAR& field) { return field.GetIsNull() ? std::string() : field.GetAsTrimString(); }

std::string FieldText(TIBSQL& sql, int index) { return FieldText(sql.Fields(index)); }

std::optional<std::string> FieldTextOrNull(TIBXSQLVAR& field) {
    if (field.GetIsNull()) return std::nullopt;
    return field.GetAsTrimString();
}

void ForEachRow(TPlatform& platform, const std::string& sql, const std::function<void(TIBSQL&)>& row,
                const std::function<void(TIBSQL&)>& bind) {
    TPlatformSQL q(platform, sql);
    if (bind) bind(q);
    q.ExecQuery();
    // The open state is tested again on each turn because row receives the statement itself and
    // could close it. A statement that opens no cursor calls row not at all.
    for (; q.GetOpen() && !q.Eof(); q.Next()) row(q);
    q.Close();
}

void WriteBoundSelect(TPlatform& platform, const std::string& sql, const std::function<void(TIBSQL&)>& bind,
                      std::ostream& out, bool asText) {
    TPlatformSQL q(platform, sql);
    // Unlike in ForEachRow, bind is called without a test, so it must hold a function: an empty
    // std::function throws.
    bind(q);
    q.ExecQuery();
    if (asText)
        WriteSQLResultAsText(q, out, 0);
    else
        WriteDataSetStream(q, out, 0, 0);
    q.Close();
}

std::string SqlKey(const TRPL_KEY& key) {
    return SqlInt(key.DbID) + "," + SqlInt(key.ID);
}

std::string SqlKeyOrNull(const TRPL_KEY& key) {
    return key.IsEmpty() ? std::string("NULL,NULL") : SqlKey(key);
}

TRPL_KEY RowKey3(const XmlNode& row) {
    return {ElementInt(row, "RPL_GUID_DB"), ElementInt(row, "RPL_GUID_ID")};
}

TRPL_KEY NewKey3(TPlatform& platform, const std::string& generator) {
    TRPL_KEY key;
    std::string error;
    if (!platform.NewKey(true, true, key, generator, error)) throw EDBError(error);
    return key;
}

std::string SqlQuoted(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        // A quote inside the text is written twice, so it's becomes 'it''s' and does not end the
        // literal early.
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

void WriteSelectRows(TPlatform& platform, const std::string& sql, std::ostream& out, bool asText,
                     bool* isEmpty) {
    TPlatformSQL q(platform, sql);
    q.ExecQuery();
    // Has to be read before the rows are written, since writing moves the cursor on.
    if (isEmpty) *isEmpty = !q.GetOpen() || q.Eof();
    if (asText)
        WriteSQLResultAsText(q, out, 0);
    else
        WriteDataSetStream(q, out, 0, 0);
    q.Close();
}

bool SelectToStream(TPlatform& platform, const std::string& sql, std::ostream& out, bool asText,
                    std::string& errorText, bool* isEmpty) {
    return RunInOwnTransaction(platform, errorText, true, [&] {
        WriteSelectRows(platform, sql, out, asText, isEmpty);
        return true;
    });
}

int64_t ExecCount(TPlatform& platform, const std::string& sql) { return ExecBound(platform, sql, TBoundTexts{}); }

void BindTexts(TIBSQL& sql, TBoundTexts values) {
    for (const auto& [name, value] : values) sql.ParamByName(name).SetAsString(value);
}

void SetParamTextOrNull(TIBSQL& sql, std::string_view param, const std::string& value) {
    if (value.empty()) sql.ParamByName(param).SetNull();
    else sql.ParamByName(param).SetAsString(value);
}

int64_t ExecBound(TPlatform& platform, const std::string& sql, TBoundTexts values) {
    TPlatformSQL q(platform, sql);
    BindTexts(q, values);
    q.ExecQuery();
    const int64_t rows = q.RowsAffected;
    q.Close();
    return rows;
}

std::string SelectText(TPlatform& platform, const std::string& sql) {
    TPlatformSQL q(platform, sql);
    q.ExecQuery();
    std::string value;
    if (FirstValueFound(q)) value = q.Fields(0).GetAsTrimString();
    q.Close();
    return value;
}

bool SelectInt(TPlatform& platform, const std::string& sql, int64_t& value) {
    TPlatformSQL q(platform, sql);
    q.ExecQuery();
    const bool found = FirstValueFound(q);
    if (found) value = q.Fields(0).GetAsInt64();
    q.Close();
    return found;
}

namespace {

// The element's text without blanks around; false when it is no integer.
bool ReadElementInt(const XmlNode& row, std::string_view name, int64_t& value, std::string& text) {
    // Missing and blank elements give 0 and true; false is kept for text that is no integer. The
    // trimmed text goes back as well, for the message of ElementIntStrict.
    value = 0;
    text.clear();
    const XmlNode element = row.child(name);
    if (!element) return true;
    text = element.text();
    const size_t b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) {
        text.clear();
        return true;
    }
    text = text.substr(b, e - b + 1);
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12a" stops after 12, so value, already 12, is set back to
    // 0. A number too large for 64 bits fails through ec.
    if (ec == std::errc() && ptr == text.data() + text.size()) return true;
    value = 0;
    return false;
}

}  // namespace

int64_t ElementInt(const XmlNode& row, std::string_view name) {
    int64_t value = 0;
    std::string text;
    ReadElementInt(row, name, value, text);
    return value;
}

int64_t ElementIntStrict(const XmlNode& row, std::string_view name) {
    int64_t value = 0;
    std::string text;
    if (!ReadElementInt(row, name, value, text)) throw EDBError("'" + text + "' is not a valid integer value");
    return value;
}

int64_t StrictInt(const std::string& text) {
    size_t used = 0;
    int64_t value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        // An empty text, one without a number and one out of range all make stoll throw; 0 leads
        // them to the same error as "12a", where 2 of 3 characters are used.
        used = 0;
    }
    if (used == 0 || used != text.size()) throw EDBError("'" + text + "' is not a valid integer value");
    return value;
}

std::vector<XmlNode> ColumnElements(const XmlNode& row) {
    return row.children();
}

int64_t ExecRecordStatement(TPlatform& platform, const std::string& sqlTemplate, const XmlNode& row,
                            std::string_view allowed, std::string_view skipped) {
    std::vector<std::string> columns;
    for (const XmlNode& element : row.children()) {
        const std::string name = element.name();
        // The skipped list is tested first and so wins over allowed.
        if (InNameList(skipped, name)) continue;
        if (!allowed.empty() && !InNameList(allowed, name)) continue;
        // Column names become part of the SQL text, where they cannot be bound as parameters, so
        // anything but an identifier is refused.
        if (!IsSqlIdentifier(name)) throw EDBError("Invalid column name '" + name + "'");
        bool seen = false;
        // Elements that differ only in letter case, such as Name and NAME, give one column, as a
        // statement may not set the same column twice.
        for (const auto& c : columns) seen = seen || SameTextAscii(c, name);
        if (!seen) columns.push_back(AsciiUpperCase(name));
    }
    const int kind = GetSQLStatementKind(sqlTemplate);
    // Without columns the "%s" of an UPDATE would have nothing to set, so this fails before
    // anything is prepared. An INSERT is let through.
    if (kind != sqkInsert && columns.empty() && sqlTemplate.find("%s") != std::string::npos)
        throw EDBError("No column to write");
    TPlatformSQL q(platform, RecordStatementText(sqlTemplate, kind, columns));
    FillParamsFromRow(q, row, /*missingIsNull=*/true);
    q.ExecQuery();
    const int64_t rows = q.RowsAffected;
    q.Close();
    return rows;
}

bool LoadRequestDocument(std::string_view bytes, XmlDocument& document) {
    try {
        document = XmlDocument::LoadMemory(bytes, "request");
    } catch (const std::exception&) {
        return false;
    }
    return static_cast<bool>(document.root());
}

bool LoadDataSetRows(std::string_view bytes, XmlDocument& document) {
    // The root is asked for its first child only after the document has loaded.
    return LoadRequestDocument(bytes, document) && document.root().child();
}

bool ThemeUnion3(const std::string* themes, const std::function<std::string(const std::string&)>& one,
                 const std::string& plain, std::string& sql) {
    // No list at all and an empty list differ: a null pointer selects plain, while a list without
    // rows gives false.
    if (!themes) {
        sql = plain;
        return true;
    }
    XmlDocument document;
    if (!LoadDataSetRows(*themes, document)) return false;
    sql.clear();
    for (const XmlNode& row : document.root().children()) {
        const TRPL_KEY theme = RowKey3(row);
        // Rows with the keys 1,5 and 1,0 give one("1,5") union one("NULL,NULL"). In SQL, union
        // drops duplicate rows, so a record found under two themes comes once if its columns are
        // equal.
        if (!sql.empty()) sql += " union ";
        sql += one(theme.ID != 0 ? SqlKey(theme) : std::string("NULL,NULL"));
    }
    return !sql.empty();
}

}  // namespace kx
