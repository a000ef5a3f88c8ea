// Creating and opening databases through the provider.
#include <gtest/gtest.h>

#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

TEST(Database, CreatedThroughTheProviderAndSharedWithIsql) {
    TempDir dir;
    const std::string path = (dir / "new.fdb").string();
    TIBDatabase db;
    db.Params = {"DATABASE_NAME=" + path, "user_name=SYSDBA", "password=pass;word",
                 "lc_ctype=WIN1250"};
    db.CreateDatabase();
    ASSERT_TRUE(db.GetConnected());

    TIBDatabaseInfo info(&db);
    EXPECT_EQ(info.GetServerKind(), "Fb");  // ODS 12, not an 11.x structure
    EXPECT_EQ(info.GetODSVersion() / 65535, 12);

    TIBTransaction tr(&db);
    TIBSQL q(&db, &tr);
    tr.StartTransaction();
    EXPECT_TRUE(tr.GetInTransaction());
    q.SetSQL("select rdb$character_set_name from rdb$database");
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0).GetAsTrimString(), "WIN1250");
    q.Close();
    tr.Commit();
    EXPECT_FALSE(tr.GetInTransaction());

    // Opened again while isql-fb reads it too.
    db.Open();
    EXPECT_TRUE(db.GetConnected());
    auto result = RunProcess({"isql-fb", "-q", "-u", "SYSDBA", path});
    EXPECT_EQ(result.exitCode, 0) << result.output;
    db.Close();
    EXPECT_FALSE(db.GetConnected());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(db.GetLastError(), "");
}

}  // namespace
}  // namespace kx::test
