#pragma once
// The statement that rewrites the selectable procedure DBVERSION, which
// holds a 4.x database's version, use and platform. Shared by the setup
// library and the server, which both change one of the three values.
#include <string>
#include <utility>
#include <vector>

namespace kx {

// values: DBVERSION, DBTYPE, DBPLATFORM (missing ones stay empty), each
// written as an SQL string literal with its single quotes doubled.
std::string DbVersionProcedureSql(const std::vector<std::pair<std::string, std::string>>& values);

// Selects 1 when DBVERSION is a table (3.x databases) rather than a procedure.
inline constexpr const char* kIsDbVersionTableSql =
    "SELECT cast(1 as smallint) as Exists1 FROM RDB$RELATIONS where RDB$RELATION_NAME='DBVERSION'";

}  // namespace kx
