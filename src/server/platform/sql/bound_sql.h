#pragma once
// Statements with bound integer parameters on the platform's connection and
// transaction. Values never go into the SQL text: the text names them as
// ":NAME" and they travel as parameters. Each raises on a database failure.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"
#include "server/platform/sql/object_sql.h"

namespace kx {

class TPlatform;

// One parameter: its name in the text (without the colon) and its value;
// no value binds NULL.
struct TSqlArg {
    std::string_view name;
    std::optional<int64_t> value;
};
using TSqlArgs = std::initializer_list<TSqlArg>;

// Sets the statement's parameters.
void BindArgs(TIBSQL& sql, TSqlArgs args);

// A prepared statement with its parameters set; Run executes it (a SELECT
// opens its cursor on the first row).
class TBoundSQL {
public:
    TBoundSQL(TPlatform& platform, const std::string& sql, TSqlArgs args);
    TIBSQL& Run();
    TIBSQL& Statement() { return q_; }

private:
    TPlatformSQL q_;
};

// The rows a statement affected.
int64_t ExecBound(TPlatform& platform, const std::string& sql, TSqlArgs args);
// The first column of the first row as an integer; false without a row or for NULL.
bool SelectIntBound(TPlatform& platform, const std::string& sql, TSqlArgs args, int64_t& value);
// Whether the select returns a row at all.
bool ExistsBound(TPlatform& platform, const std::string& sql, TSqlArgs args);
// The first two columns of the first row; false without a row.
bool SelectKeyBound(TPlatform& platform, const std::string& sql, TSqlArgs args, TRPL_KEY& key);

}  // namespace kx
