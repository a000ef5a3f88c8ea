/*
 * Runs SQL statements whose integer parameters are bound by name: the text is prepared, the
 * parameters are set, the statement runs, and the result is copied out before the cursor is
 * closed. TBoundSQL does the first two steps in its constructor, so Run can follow at once.
 */
#include "server/platform/sql/bound_sql.h"

#include "server/platform/platform.h"

namespace kx {

void BindArgs(TIBSQL& sql, TSqlArgs args) {
    for (const TSqlArg& arg : args) {
        TIBXSQLVAR& param = sql.ParamByName(arg.name);
        if (arg.value)
            param.SetAsInt64(*arg.value);
        else
            param.SetNull();
    }
}

TBoundSQL::TBoundSQL(TPlatform& platform, const std::string& sql, TSqlArgs args) : q_(platform, sql) {
    BindArgs(q_, args);
}

TIBSQL& TBoundSQL::Run() {
    q_.ExecQuery();
    return q_;
}

int64_t ExecBound(TPlatform& platform, const std::string& sql, TSqlArgs args) {
    TBoundSQL statement(platform, sql, args);
    const int64_t rows = statement.Run().RowsAffected;
    statement.Statement().Close();
    return rows;
}

bool SelectIntBound(TPlatform& platform, const std::string& sql, TSqlArgs args, int64_t& value) {
    TBoundSQL statement(platform, sql, args);
    TIBSQL& q = statement.Run();
    // A NULL counts as not found, and value then keeps what the caller had in it.
    const bool found = q.GetOpen() && !q.Eof() && !q.Fields(0).GetIsNull();
    if (found) value = q.Fields(0).GetAsInt64();
    q.Close();
    return found;
}

bool ExistsBound(TPlatform& platform, const std::string& sql, TSqlArgs args) {
    TBoundSQL statement(platform, sql, args);
    TIBSQL& q = statement.Run();
    const bool found = q.GetOpen() && !q.Eof();
    q.Close();
    return found;
}

bool SelectKeyBound(TPlatform& platform, const std::string& sql, TSqlArgs args, TRPL_KEY& key) {
    TBoundSQL statement(platform, sql, args);
    TIBSQL& q = statement.Run();
    // The row alone decides here; unlike in SelectIntBound, its columns are not tested for NULL.
    const bool found = q.GetOpen() && !q.Eof();
    if (found) key = {q.Fields(0).GetAsInt64(), q.Fields(1).GetAsInt64()};
    q.Close();
    return found;
}

}  // namespace kx
