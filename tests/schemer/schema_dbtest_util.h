#pragma once
// Reading back what the installer made: a connection to a test database
// through the SQL access classes, and a small schema description of the
// test's own in a temporary folder.
#include <string>
#include <utility>
#include <vector>

#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"

namespace kx::schemer::test {

// The login of an attachment (the embedded engine takes any password).
struct Login {
    std::string user = "SYSDBA";
    std::string role;
};

// Rows of a select, each as its column values (trimmed texts).
std::vector<std::vector<std::string>> QueryRows(const std::string& database, const std::string& sql,
                                               const Login& login = {});
// The only value of a one-row, one-column select ("" when no row).
std::string QueryValue(const std::string& database, const std::string& sql, const Login& login = {});
void ExecSql(const std::string& database, const std::string& sql);
// The failure text of a select, empty when it ran.
std::string SqlFailure(const std::string& database, const std::string& sql, const Login& login);

// A schema folder (procedures/, triggers/, SCHEMA_4_0.xml) made of these
// parts; DBVERSION returns the version given.
struct TMiniSchema {
    std::string version = "4.0.0.6";
    std::string tables;   // children of TABLES
    std::string updates;  // children of UPDATES (the section is left out when empty)
    std::string generators = "<GENERATOR ID=\"RPL_OBJECTS_ID\" from=\"100\"/>";
};
void WriteMiniSchema(const std::string& folder, const TMiniSchema& schema);

// Minimal OBJECTS and OBJECT_TREE tables with a trigger, an unnamed index
// and an unnamed foreign key.
std::string MiniTables();

}  // namespace kx::schemer::test
