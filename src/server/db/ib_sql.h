#pragma once
// TIBSQL: one statement with its parameters and current result row.
#include <cstdint>
#include <string>
#include <string_view>

#include "server/db/ib_database.h"
#include "server/db/ib_xsqlvar.h"

namespace kx {

// Statement kinds of GetSQLStatementKind.
enum TSQLKind { sqkOther = 0, sqkSelect = 1, sqkInsert = 2, sqkUpdate = 3, sqkDelete = 4 };

// Kind of an SQL text by its first word after blanks and comments:
// 1 SELECT or WITH, 2 INSERT, 3 UPDATE, 4 DELETE, else 0.
int GetSQLStatementKind(std::string_view sql);

class TIBSQL {
public:
    TIBSQL(TIBDatabase* database = nullptr, TIBTransaction* transaction = nullptr);
    ~TIBSQL();
    TIBSQL(const TIBSQL&) = delete;
    TIBSQL& operator=(const TIBSQL&) = delete;

    TIBDatabase* Database;
    TIBTransaction* Transaction;
    int32_t RowsAffected = 0;

    // The SQL text. Changing it releases nothing: callers Close first.
    void SetSQL(std::string_view sql) { sql_.assign(sql); }
    const std::string& SQL() const { return sql_; }

    // Fetches the parameters; EIBSQLParseError "invalid params ..." on failure.
    void Prepare();
    bool FetchParams();
    // Runs the statement: a SELECT/WITH opens its cursor on the first row,
    // anything else runs through exec_sql and sets RowsAffected.
    void ExecQuery();
    // Releases the cursor and the fields.
    void Close();
    // Moves to the next row; returns Current.
    TIBXSQLDA& Next();
    bool GetEOF();
    bool Eof() { return GetEOF(); }
    bool GetOpen() const { return current_.GetCount() > 0; }

    TIBXSQLDA& Current() { return current_; }
    TIBXSQLDA& Params() { return params_; }

    TIBXSQLVAR* FindParam(std::string_view name);
    int GetParamIndex(std::string_view name);
    TIBXSQLVAR& ParamByName(std::string_view name);   // raises "Param 'X' not found."
    TIBXSQLVAR& FieldByName(std::string_view name);   // raises "Field 'X' not found."
    TIBXSQLVAR& GetFields(int i);                     // raises "Field [i] not found."
    TIBXSQLVAR& Fields(int i) { return GetFields(i); }
    int GetFieldIndex(std::string_view name);         // -1 when missing
    int FieldCount() const { return current_.GetCount(); }
    int GetSQLKind() const { return GetSQLStatementKind(sql_); }

private:
    TDBLIBRARY& RequireLibrary();
    void BindLists();
    static int32_t ParamCallback(void* userData, intptr_t reserved, kx_param_descriptor* d);
    static int32_t ValueCallback(void* userData, intptr_t reserved, kx_param_descriptor* d);

    std::string sql_;
    TIBXSQLDA params_;
    TIBXSQLDA current_;
};

}  // namespace kx
