#pragma once
// One prepared DSQL statement with its parameter and result descriptors.
#include <ibase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/db/provider_abi.h"

namespace kx::fb {

class Connection;

// An XSQLDA with storage for n variables.
struct Sqlda {
    explicit Sqlda(short n = 1);
    void Resize(short n);
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(bytes.data()); }
    XSQLVAR& var(int i) { return get()->sqlvar[i]; }
    short count() { return get()->sqld; }
    std::vector<char> bytes;
};

class Statement {
public:
    // Prepares the statement (parameters ":NAME" become "?").
    Statement(Connection& connection, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    const std::string& Sql() const { return sql_; }
    Connection& GetConnection() { return connection_; }
    int Type() const { return type_; }
    int ParamCount() { return in_.count(); }
    const std::vector<std::string>& ParamNames() const { return names_; }
    // Reports every parameter through the callback (name, type, size).
    void ReportParams(kx_param_callback callback, void* userData);
    // Asks the callback for every parameter's value and binds it.
    void BindParams(kx_param_callback callback, void* userData);

    // Runs it; a SELECT opens its cursor.
    void Execute();
    // Next row of the cursor: true on a row, false at the end.
    bool Fetch();
    // false when the engine refused to close an open cursor.
    bool CloseCursor();
    int32_t RowsAffected();

    Sqlda& Out() { return out_; }
    XSQLVAR& OutVar(int i) { return out_.var(i); }
    int OutCount() { return out_.count(); }

private:
    // Prepares the allocated handle and describes its parameters and columns.
    void Prepare(const std::string& text);
    // Frees the handle (once).
    void Drop();
    void DescribeOutput();
    void BindValue(int i, const kx_param_descriptor& d);
    ISC_QUAD CreateBlob(const XSQLVAR& target, const void* data, int32_t size);
    void* Store(int i, const void* data, size_t size);

    Connection& connection_;
    std::string sql_;
    isc_stmt_handle handle_ = 0;
    int type_ = 0;
    bool cursorOpen_ = false;
    std::vector<std::string> names_;
    Sqlda in_;
    Sqlda out_;
    std::vector<short> inTypes_, inSubtypes_, inScales_, inLengths_;
    std::vector<std::vector<char>> inData_;
    std::vector<short> inNull_;
    std::vector<std::vector<char>> outData_;
    std::vector<short> outNull_;
};

}  // namespace kx::fb
