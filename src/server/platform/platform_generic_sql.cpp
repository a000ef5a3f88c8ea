// The generic SQL operations of the data platform: selects into DATASET
// documents or text tables, single values and keys, statements with or
// without parameter documents, record writes, scripts and new keys.
#include <charconv>
#include <ostream>

#include "common/codepage.h"
#include "common/text_case.h"
#include "common/xml_document.h"
#include "common/rpl_key.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/platform/dataset_sql.h"
#include "server/platform/platform.h"
#include "server/platform/sql_statement_text.h"
#include "server/platform/sql_text_table.h"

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
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return std::string(bytes.substr(3));
    if (IsValidUtf8(bytes)) return std::string(bytes);
    return Cp1250ToUtf8(bytes);
}

int64_t ParseKeyHalf(std::string_view text) {
    int64_t value = 0;
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

// Child elements of a record as (name, element) after checking that each
// name may enter an SQL text.
std::vector<XmlNode> CheckedRecordChildren(const XmlNode& record) {
    std::vector<XmlNode> children = record.children();
    for (const XmlNode& child : children)
        if (!IsSqlIdentifier(child.name())) throw EDBError("Invalid column name '" + child.name() + "'");
    return children;
}

// "A,B" and ":A,:B" for an insert, "A=:A,B=:B" for an update.
void BuildRecordLists(const std::vector<std::string>& names, std::string& columns, std::string& values,
                      std::string& assignments) {
    for (const auto& name : names) {
        if (!columns.empty()) {
            columns += ',';
            values += ',';
            assignments += ',';
        }
        columns += name;
        values += ':' + name;
        assignments += name + "=:" + name;
    }
}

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
    if (comma == std::string::npos) return;
    dbIdColumn = keys.substr(0, comma);
    const size_t end = keys.find(',', comma + 1);
    idColumn = keys.substr(comma + 1, end == std::string::npos ? std::string::npos : end - comma - 1);
}

bool InFramedList(const std::string& framed, std::string_view name) {
    return framed.find("," + std::string(name) + ",") != std::string::npos;
}

}  // namespace

// ---------------------------------------------------------------- selects

bool TPlatform::SqlSelect(const std::string& sql, std::ostream& out, std::string& errorText, bool asText,
                          bool* isEmpty, bool takeWholeText) {
    errorText.clear();
    const bool own = StartTransaction();
    bool ok = false;
    try {
        std::string text = sql;
        TRowRange range;
        if (!takeWholeText) range = TakeRowRangePrefix(text);
        if (GetSQLStatementKind(text) == sqkSelect) {
            Query->Close();
            Query->SetSQL(text);
            Query->Prepare();
            Query->ExecQuery();
            if (isEmpty) *isEmpty = Query->FieldCount() == 0 || Query->Eof();
            if (asText)
                WriteSQLResultAsText(*Query, out, range.first, 0, {}, 0, range.last);
            else
                WriteDataSetStream(*Query, out, range.first, range.last);
            ok = true;
        } else {
            errorText = "noSelectStatement";
        }
    } catch (const std::exception& e) {
        errorText = ErrorText(e);
    }
    CloseQuietly(*Query);
    if (own && !Commit(errorText)) ok = false;
    return ok;
}

bool TPlatform::SqlSelectParams(const std::string& sql, std::string_view params, std::ostream& out,
                                std::string& errorText, bool asText, bool withTypes) {
    errorText.clear();
    const bool own = StartTransaction();
    bool ok = false;
    try {
        const std::optional<XmlDocument> doc = LoadParamDocument(params);
        std::string text = sql;
        TRowRange range;
        if (text.empty())
            text = doc ? ParamDocumentSQL(*doc) : std::string();
        else
            range = TakeRowRangePrefix(text);
        if (GetSQLStatementKind(text) == sqkSelect) {
            Query->Close();
            Query->SetSQL(text);
            Query->Prepare();
            if (Query->Params().GetCount() > 0) FillParamsFromRow(*Query, doc ? ParamDocumentRow(*doc) : XmlNode());
            Query->ExecQuery();
            if (asText)
                WriteSQLResultAsText(*Query, out, range.first, 0, {}, 0, range.last);
            else
                WriteDataSetXML(*Query, out, range.first, range.last, withTypes);
            ok = true;
        } else {
            errorText = "noSelectStatement";
        }
    } catch (const std::exception& e) {
        errorText = ErrorText(e);
    }
    CloseQuietly(*Query);
    if (own && !Commit(errorText)) ok = false;
    return ok;
}

// Runs a select and hands the open statement to read; every failure is
// swallowed (these callers treat an error and a missing row alike).
template <class Read>
bool TPlatform::SelectQuietly(const std::string& sql, Read&& read) {
    const bool own = StartTransaction();
    bool ok = false;
    try {
        Query->Close();
        Query->SetSQL(sql);
        Query->Prepare();
        Query->ExecQuery();
        ok = read(*Query);
    } catch (const std::exception&) {
        ok = false;
    }
    CloseQuietly(*Query);
    if (own) {
        std::string ignored;
        Commit(ignored);
    }
    return ok;
}

bool TPlatform::ExecSQL(const std::string& sql) {
    return SelectQuietly(sql, [](TIBSQL& q) { return q.FieldCount() > 0 && !q.Eof(); });
}

bool TPlatform::SelectKey(const std::string& sql, TRPL_KEY& key) {
    key = {};
    return SelectQuietly(sql, [&key](TIBSQL& q) {
        if (q.FieldCount() < 2 || q.Eof()) return false;
        key.DbID = q.Fields(0).GetAsInt64();
        key.ID = q.Fields(1).GetAsInt64();
        return true;
    });
}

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

template <class Run>
bool TPlatform::ExecOwned(std::string& resultText, Run&& run) {
    resultText.clear();
    const bool own = StartTransaction();
    bool ok = false;
    try {
        run();
        resultText = std::to_string(Query->RowsAffected);
        ok = true;
    } catch (const std::exception& e) {
        resultText = ErrorText(e);
    }
    CloseQuietly(*Query);
    if (!own) return ok;
    if (!ok) {
        Rollback();
        return false;
    }
    std::string commitError;
    if (!Commit(commitError)) {
        resultText = commitError;
        return false;
    }
    return true;
}

bool TPlatform::SqlExec(const std::string& sql, std::string& resultText) {
    return ExecOwned(resultText, [&] {
        Query->Close();
        Query->SetSQL(sql);
        Query->Prepare();
        Query->ExecQuery();
    });
}

bool TPlatform::SqlExecParams(const std::string& sql, std::string_view params, std::string& resultText) {
    return ExecOwned(resultText, [&] {
        const std::optional<XmlDocument> doc = LoadParamDocument(params);
        std::string text = sql;
        if (text.empty() && doc) text = ParamDocumentSQL(*doc);
        Query->Close();
        Query->SetSQL(text);
        Query->Prepare();
        FillParamsFromRow(*Query, doc ? ParamDocumentRow(*doc) : XmlNode());
        Query->ExecQuery();
    });
}

// ---------------------------------------------------------------- records

bool TPlatform::SqlExecRecord(const std::string& sqlTemplate, const XmlNode& record, bool leaveKeysOut,
                              const std::string& dbIdColumn, const std::string& idColumn, TRPL_KEY* key,
                              std::string& resultText) {
    resultText.clear();
    bool ok = false;
    try {
        const std::vector<XmlNode> children = CheckedRecordChildren(record);
        const int kind = GetSQLStatementKind(sqlTemplate);
        std::vector<std::string> names;
        for (const XmlNode& child : children) {
            const std::string name = child.name();
            if (leaveKeysOut && (name == dbIdColumn || name == idColumn)) continue;
            names.push_back(name);
        }
        std::string columns, values, assignments;
        BuildRecordLists(names, columns, values, assignments);
        std::string statement = sqlTemplate;
        if (kind == sqkInsert)
            statement = FormatSqlTemplate(sqlTemplate, {columns, values});
        else if (kind == sqkUpdate)
            statement = FormatSqlTemplate(sqlTemplate, {assignments});
        Query->Close();
        Query->SetSQL(statement);
        Query->Prepare();
        for (const XmlNode& child : children) {
            const std::string name = child.name();
            TIBXSQLVAR* param = Query->FindParam(name);
            if (!param) throw EDBError("Param '" + name + "' not found.");
            SetParamFromXML(child, *param);
            if (key && !param->GetIsNull()) {
                if (name == dbIdColumn) key->DbID = ParseKeyHalf(child.text());
                if (name == idColumn) key->ID = ParseKeyHalf(child.text());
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

bool TPlatform::SqlExecRecord4(const std::string& sqlTemplate, const std::string& allowedColumns,
                               const XmlNode& record, const std::string& keyColumns, TRPL_KEY* key,
                               std::string& resultText) {
    resultText.clear();
    const int kind = GetSQLStatementKind(sqlTemplate);
    if (kind != sqkInsert && kind != sqkUpdate && kind != sqkDelete) {
        resultText = OneLineError("SqlExecRecord4: INVALID SQL:" + sqlTemplate);
        return false;
    }
    const std::string allowed = "," + RemoveBlanks(allowedColumns) + ",";
    if (kind != sqkDelete && allowed == ",,") {
        resultText = "SqlExecRecord4: no columns allowed";
        return false;
    }
    if (key) *key = {};
    std::string dbIdColumn, idColumn;
    SplitKeyColumns(keyColumns, dbIdColumn, idColumn);
    bool ok = false;
    try {
        const std::vector<XmlNode> children = CheckedRecordChildren(record);
        std::string statement = sqlTemplate;
        if (kind != sqkDelete) {
            std::vector<std::string> names;
            for (const XmlNode& child : children)
                if (InFramedList(allowed, child.name())) names.push_back(child.name());
            std::string columns, values, assignments;
            BuildRecordLists(names, columns, values, assignments);
            statement = kind == sqkInsert ? FormatSqlTemplate(sqlTemplate, {columns, values})
                                          : FormatSqlTemplate(sqlTemplate, {assignments});
        }
        Query->Close();
        Query->SetSQL(statement);
        Query->Prepare();
        for (const XmlNode& child : children) {
            const std::string name = child.name();
            TIBXSQLVAR* param = Query->FindParam(name);
            if (!param) continue;  // a column the statement does not name
            SetParamFromXML(child, *param);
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

// ---------------------------------------------------------------- scripts

bool TPlatform::ExecScriptStream(std::string_view script, std::string& errorText) {
    return ExecScript(ScriptStreamText(script), errorText);
}

bool TPlatform::ExecScript(const std::string& script, std::string& errorText) {
    errorText.clear();
    const bool own = StartTransaction();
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
        errorText = e.what();
    }
    if (!ScriptErrors.empty()) {
        if (!errorText.empty()) errorText += ' ';
        errorText += ScriptErrors;
    }
    errorText = OneLineError(errorText);
    const bool ok = errorText.empty();
    if (!own) return ok;
    if (!ok) {
        Rollback();
        return false;
    }
    return Commit(errorText);
}

// ---------------------------------------------------------------- keys

bool TPlatform::NewKey(bool wantDbID, bool wantID, TRPL_KEY& key, const std::string& generator,
                       std::string& errorText) {
    if (DBVersionMajor == 4) throw EAssertionFailed("NewKey: not for a 4.x database");
    errorText.clear();
    if (!wantDbID && !wantID) return true;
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
    const bool own = StartTransaction();
    bool ok = false;
    try {
        Query->Close();
        Query->SetSQL(sql);
        Query->Prepare();
        Query->ExecQuery();
        if (wantDbID) key.DbID = Query->FieldByName("DB").GetAsInt64();
        if (wantID) {
            const int64_t id = Query->FieldByName("ID").GetAsInt64();
            if (id == 0) throw EDBError("Generator " + generator + " gave no key");
            key.ID = id;
        }
        ok = true;
    } catch (const std::exception& e) {
        errorText = ErrorText(e);
    }
    CloseQuietly(*Query);
    if (own && !Commit(errorText)) ok = false;
    return ok;
}

bool TPlatform::NewID(int64_t dbID, TRPL_KEY& key, const std::string& generator, std::string& errorText) {
    if (DBVersionMajor != 4) throw EAssertionFailed("NewID: not for a 3.x database");
    errorText.clear();
    if (!IsSqlIdentifier(generator)) {
        errorText = "Invalid generator name '" + generator + "'";
        return false;
    }
    const bool own = StartTransaction();
    bool ok = false;
    try {
        Query->Close();
        Query->SetSQL("select gen_id(" + generator + ",1) as newID from dual");
        Query->Prepare();
        Query->ExecQuery();
        const int64_t id = Query->Fields(0).GetAsInt64();
        if (id == 0) throw EDBError("Generator " + generator + " gave no key");
        key = {dbID, id};
        ok = true;
    } catch (const std::exception& e) {
        errorText = ErrorText(e);
    }
    CloseQuietly(*Query);
    if (own && !Commit(errorText)) ok = false;
    return ok;
}

}  // namespace kx
