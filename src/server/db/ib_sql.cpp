/*
 * Prepares and runs one SQL statement and walks through its result rows. Preparing lets the
 * provider report each parameter through a callback that fills params_; the caller then sets
 * values, and running hands them back through a second callback. A query opens a cursor in
 * current_, which holds the fields of the current row, while other statements run at once and
 * leave only a row count. Both lists are bound to the database again before use, because its
 * library and handle change when it is reopened.
 */
#include "server/db/ib_sql.h"

#include <cctype>

#include "server/db/db_errors.h"

namespace kx {

int GetSQLStatementKind(std::string_view sql) {
    size_t i = 0;
    const size_t n = sql.size();
    while (i < n) {
        char c = sql[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            size_t e = sql.find('\n', i);
            // A comment that is never closed moves i to the end, so no word is found and the kind
            // is sqkOther.
            i = e == std::string_view::npos ? n : e + 1;
        } else if (sql.compare(i, 2, "/*") == 0) {
            size_t e = sql.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
        } else {
            break;
        }
    }
    std::string word;
    // Six letters are enough for the longest words compared. "-- x", a line feed and "with a as"
    // give "WITH A", which the prefix test takes as a query.
    for (size_t k = i; k < n && word.size() < 6; ++k)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[k])));
    if (word.rfind("SELECT", 0) == 0 || word.rfind("WITH", 0) == 0) return sqkSelect;
    if (word.rfind("INSERT", 0) == 0) return sqkInsert;
    if (word.rfind("UPDATE", 0) == 0) return sqkUpdate;
    if (word.rfind("DELETE", 0) == 0) return sqkDelete;
    return sqkOther;
}

TIBSQL::TIBSQL(TIBDatabase* database, TIBTransaction* transaction)
    : Database(database), Transaction(transaction) {}

TIBSQL::~TIBSQL() = default;

TDBLIBRARY& TIBSQL::RequireLibrary() {
    if (!Database || !Transaction || !Database->Library())
        throw EAssertionFailed("Statement without an open database and a transaction");
    return *Database->Library();
}

void TIBSQL::BindLists() {
    params_.Bind(Database);
    current_.Bind(Database);
    // The callback is registered with this object as its user data, so that opening a cursor can
    // ask for parameter values.
    current_.SetCallback(&TIBSQL::ValueCallback, this);
}

// The answers are the provider's codes: -1 for a parameter taken, 0 for a call without usable
// data.
int32_t TIBSQL::ParamCallback(void* userData, intptr_t, kx_param_descriptor* d) {
    if (!userData || !d) return 0;
    auto* self = static_cast<TIBSQL*>(userData);
    self->params_.AddXSQLVAR(d->names[0].name, d->data_type, d->size, d->attributes);
    return -1;
}

int32_t TIBSQL::ValueCallback(void* userData, intptr_t, kx_param_descriptor* d) {
    if (!userData || !d) return 0;
    auto* self = static_cast<TIBSQL*>(userData);
    int index = self->params_.IndexOf(d->names[0].name);
    if (index < 0) return 0;
    TIBXSQLVAR* var = self->params_.GetXSQLVAR(index);
    const kx_param_descriptor& src = var->Descriptor();
    d->data_type = src.data_type;
    d->sql_type = src.sql_type;
    d->size = src.size;
    // Only the pointer is handed over, so the parameter must keep its buffer while the provider
    // uses it. A name that is not in params_ is answered with 0 above.
    d->data = src.data;
    return -1;
}

bool TIBSQL::FetchParams() {
    TDBLIBRARY& lib = RequireLibrary();
    // Values set earlier are lost here, so parameters are set after this call. Without the
    // clearing, a second call would add every parameter again.
    params_.Clear();
    BindLists();
    return lib.FetchParams(Database->Handle(), sql_, this, &TIBSQL::ParamCallback);
}

void TIBSQL::Prepare() {
    if (FetchParams()) return;
    if (!Database) throw EIBSQLParseError("invalid params");
    // The text is taken before the connection is asked for its state, so that the second library
    // call cannot disturb it.
    std::string error = Database->GetLastError();
    // A connection that the server dropped is no fault of the statement:
    // the engine's text alone says what happened.
    if (!Database->GetConnected()) throw EDatabaseError(error);
    throw EIBSQLParseError("invalid params " + error);
}

void TIBSQL::ExecQuery() {
    RowsAffected = 0;
    TDBLIBRARY& lib = RequireLibrary();
    BindLists();
    // Checked for queries too: nothing is opened or run outside a transaction.
    if (!Transaction->GetInTransaction()) throw EDBError("Not in transaction");
    if (GetSQLKind() == sqkSelect) {
        current_.Open(sql_);
        return;
    }
    // Opening an empty text closes the cursor and frees the fields of an earlier query.
    current_.Open(std::string());
    int32_t result = lib.ExecSQL(Database->Handle(), sql_, this, &TIBSQL::ValueCallback);
    // Stored before the check, so after a failure RowsAffected reads -1.
    RowsAffected = result;
    CheckDBResult(result != -1, &lib, "SQL error: " + sql_);
}

void TIBSQL::Close() { current_.Open(std::string()); }

// At the end of the data the fields keep the values of the last row, so callers test GetEOF before
// using them. Without an open cursor nothing happens.
TIBXSQLDA& TIBSQL::Next() {
    if (current_.CursorName().empty() || !current_.Library()) return current_;
    TDBLIBRARY& lib = *current_.Library();
    if (lib.TableNext(current_.CursorName())) {
        current_.LoadCurrentRow();
    } else {
        // A fetch that failed is not the end of the data.
        std::string error = lib.GetLastDBError();
        if (!error.empty()) throw EDatabaseError("\r\n" + error + "\r\n");
    }
    return current_;
}

bool TIBSQL::GetEOF() {
    // No cursor counts as the end, so a loop over the rows of a statement that is no query ends at
    // once.
    if (current_.CursorName().empty() || !current_.Library()) return true;
    return current_.Library()->TableEof(current_.CursorName());
}

TIBXSQLVAR* TIBSQL::FindParam(std::string_view name) {
    int i = params_.IndexOf(name);
    return i < 0 ? nullptr : params_.GetXSQLVAR(i);
}

int TIBSQL::GetParamIndex(std::string_view name) { return params_.IndexOf(name); }

// When a name occurs several times in the statement this is the first occurrence; its setters pass
// the value on to the others.
TIBXSQLVAR& TIBSQL::ParamByName(std::string_view name) {
    TIBXSQLVAR* var = FindParam(name);
    if (!var) throw EDBError("Param '" + std::string(name) + "' not found.");
    return *var;
}

TIBXSQLVAR& TIBSQL::FieldByName(std::string_view name) {
    int i = current_.IndexOf(name);
    if (i < 0) throw EDBError("Field '" + std::string(name) + "' not found.");
    return *current_.GetXSQLVAR(i);
}

TIBXSQLVAR& TIBSQL::GetFields(int i) {
    if (i < 0 || i >= current_.GetCount())
        throw EDBError("Field [" + std::to_string(i) + "] not found.");
    return *current_.GetXSQLVAR(i);
}

int TIBSQL::GetFieldIndex(std::string_view name) { return current_.IndexOf(name); }

}  // namespace kx
