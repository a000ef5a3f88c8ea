// The texts of a login (user name, password, role, character set) travel to
// the provider inside its connect string: none of them can name another
// database file than the one the server opens.
#include <gtest/gtest.h>

#include <filesystem>

#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

std::string FirstValue(TIBDatabase& database, const std::string& sql) {
    TIBTransaction transaction(&database);
    TIBSQL query(&database, &transaction);
    transaction.StartTransaction();
    query.SetSQL(sql);
    query.ExecQuery();
    std::string value = query.Fields(0).GetAsTrimString();
    query.Close();
    transaction.Commit();
    return value;
}

TEST(ConnectValues, AValueNeverSetsAParameterOfItsOwn) {
    TempDir dir;
    FbTestDb own(dir), other(dir, "other.fdb");
    // Synchronous writes on, so that a parameter that smuggled
    // "force_write=0" in would show.
    SetForcedWrites(own.Path(), true);
    own.Run("create table OWN_T (N integer); create role R; grant R to PUBLIC; commit;");
    const std::string elsewhere = ";DATABASE_NAME=" + other.Path();
    const std::string created = (dir / "created.fdb").string();
    const struct {
        const char* param;
        std::string value;
        bool create;
    } cases[] = {
        {"sql_role_name", "R" + elsewhere, false},
        {"user_name", "SYSDBA" + elsewhere, false},
        {"password", "masterkey" + elsewhere, false},
        {"lc_ctype", "WIN1250" + elsewhere, false},
        {"sql_role_name", "R ; database_name = " + other.Path(), false},
        {"sql_role_name", "R;force_write=0", false},
        {"sql_role_name", "R;;DATABASE_NAME=" + other.Path(), false},
        {"sql_role_name", "R;DATABASE_NAME=" + created, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.param) + "=" + c.value);
        TIBDatabase database;
        database.Params = own.Params();
        if (c.create) database.SetDatabaseName((dir / "new.fdb").string());
        database.SetParamValue(c.param, c.value);
        // The value is the parameter's own, whole: the open may fail on it, or
        // opens the database the server named, never another.
        try {
            if (c.create) database.CreateDatabase();
            else database.Open();
            EXPECT_EQ(FirstValue(database, "select count(*) from rdb$relations where rdb$relation_name = 'OWN_T'"),
                      c.create ? "0" : "1");
            EXPECT_EQ(FirstValue(database, "select mon$forced_writes from mon$database"), "1");
            database.Close();
        } catch (const EDatabaseError&) {
            EXPECT_FALSE(database.GetConnected());
        }
        EXPECT_FALSE(std::filesystem::exists(created));
    }
}

TEST(ConnectValues, ASemicolonInsideAValueStillOpensTheOwnDatabase) {
    TempDir dir;
    FbTestDb own(dir);
    own.Run("create table OWN_T (N integer); commit;");
    for (const std::string password : {"mk;x=1", "mk;", ";user=a"}) {
        SCOPED_TRACE(password);
        TIBDatabase database;
        database.Params = own.Params();
        database.SetParamValue("password", password);
        database.Open();
        EXPECT_EQ(FirstValue(database, "select count(*) from rdb$relations where rdb$relation_name = 'OWN_T'"), "1");
    }
}

}  // namespace
}  // namespace kx::test
