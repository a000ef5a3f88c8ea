// The index that serves the search by a name's start: a new database has it,
// an existing one without it gets it from an upgrade by the schemer program,
// and later upgrades leave it as it stands.
#include <gtest/gtest.h>

#include "schema_dbtest_util.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

using test::ExecSql;
using test::QueryValue;

const char* const kIndex = "IDX_OBJECTS_LOWER_NAME";

// The stored expression of the index, "" when it is missing or inactive.
std::string Expression(const std::string& db) {
    return QueryValue(db, std::string("select cast(RDB$EXPRESSION_SOURCE as varchar(200)) from RDB$INDICES where "
                                      "RDB$RELATION_NAME = 'OBJECTS' and RDB$INDEX_INACTIVE is distinct from 1 and "
                                      "RDB$INDEX_NAME = '") +
                              kIndex + "'");
}

TEST(IndexUpgrade, AnOlderDatabaseGetsTheIndexOfLowerNamesOnce) {
    kx::test::TempDir dir;
    const std::string db = kx::test::CreateSchemaDatabase(dir.path(), {}, "older.fdb");
    EXPECT_EQ(Expression(db), "(LOWER(NAME))") << "a new database has it";
    // As a database made before it: no index, names already stored.
    if (!Expression(db).empty()) ExecSql(db, std::string("DROP INDEX ") + kIndex);
    ExecSql(db, "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 0, -9999, 'Čermák')");
    ASSERT_EQ(Expression(db), "");

    std::string output;
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;
    EXPECT_EQ(Expression(db), "(LOWER(NAME))");
    EXPECT_EQ(QueryValue(db, "select OBJECT_ID from OBJECTS where LOWER(NAME) starting with 'čer'"), "10");

    // A comment goes with the index: it stays only when the index is not rebuilt.
    ExecSql(db, std::string("COMMENT ON INDEX ") + kIndex + " IS 'kept'");
    ASSERT_EQ(kx::test::RunSchemer({"--log", dir.str(), db}, &output), 0) << output;
    EXPECT_EQ(Expression(db), "(LOWER(NAME))");
    EXPECT_EQ(QueryValue(db, std::string("select cast(RDB$DESCRIPTION as varchar(20)) from RDB$INDICES where "
                                         "RDB$INDEX_NAME = '") +
                                 kIndex + "'"),
              "kept");
}

}  // namespace
}  // namespace kx::schemer
