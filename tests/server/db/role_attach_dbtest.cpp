// Connections attached with an SQL role: the role the engine grants (a
// refused or unknown one reads as NONE), statements it has no rights for
// failing at their preparation, and the statements, transaction and
// connection closed afterwards in each order the server closes them, and
// nothing of a refused statement left behind on the connection.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "server/db/db_errors.h"
#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// An open statement on a connection of user U with the role, in a transaction.
struct RoleSession {
    RoleSession(const FbTestDb& db, const std::string& role) {
        database.Params = db.Params();
        database.SetParamValue("user_name", "U");
        database.SetParamValue("sql_role_name", role);
        database.Open();
        transaction.StartTransaction();
    }
    // The first value of a select; the statement stays open on its row.
    std::string Select(const std::string& sql) {
        query.Close();
        query.SetSQL(sql);
        query.Prepare();
        query.ExecQuery();
        return query.Fields(0).GetAsTrimString();
    }
    // The error text of a statement, or "" when it ran.
    std::string Refusal(const std::string& sql) {
        try {
            query.Close();
            query.SetSQL(sql);
            query.Prepare();
            query.ExecQuery();
        } catch (const EDBError& e) {
            return e.what();
        }
        return {};
    }
    TIBDatabase database;
    TIBTransaction transaction{&database};
    TIBSQL query{&database, &transaction};
};

TEST(RoleAttach, TheGrantedRoleGivesItsRightsAndAFailedStatementClosesCleanly) {
    TempDir dir;
    FbTestDb db(dir);
    db.Run("create table T (N integer); insert into T values (7); create table HIDDEN (N integer);\n"
           "create role R; grant select on T to R; grant R to PUBLIC;\n"
           "create role OTHERS; grant select on T to OTHERS; grant OTHERS to BOB; commit;");
    const struct {
        const char* role;
        const char* current;  // what the engine made of it
    } cases[] = {
        {"R", "R"},
        {"r", "R"},
        {" R ", "NONE"},
        {"OTHERS", "NONE"},  // granted to another user
        {"NOSUCH", "NONE"},
    };
    // The orders in which the server ends a statement, its transaction and its connection.
    const std::function<void(RoleSession&)> endings[] = {
        [](RoleSession& s) { s.query.Close(); s.transaction.Commit(); s.database.Close(); },
        [](RoleSession& s) { s.transaction.Commit(); s.query.Close(); s.database.Close(); s.query.Close(); },
        [](RoleSession& s) { s.transaction.Rollback(); s.database.Close(); s.query.Close(); },
        [](RoleSession& s) { s.database.Close(); s.query.Close(); s.database.Open(); s.query.Close(); },
    };
    for (const auto& c : cases) {
        for (size_t e = 0; e < std::size(endings); ++e) {
            SCOPED_TRACE(std::string("role '") + c.role + "', ending " + std::to_string(e));
            RoleSession s(db, c.role);
            EXPECT_EQ(s.Select("select current_role from rdb$database"), c.current);
            const bool granted = std::string(c.current) == "R";
            for (const char* refused : {"select N from HIDDEN", "insert into T values (1)"})
                EXPECT_NE(s.Refusal(refused).find("no permission"), std::string::npos) << refused;
            if (granted) EXPECT_EQ(s.Select("select N from T"), "7");
            else EXPECT_NE(s.Refusal("select N from T").find("no permission"), std::string::npos);
            endings[e](s);
        }
    }
}

// The data segment of this process, in bytes.
size_t DataBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0, shared = 0, text = 0, library = 0, data = 0;
    statm >> size >> resident >> shared >> text >> library >> data;
    return data * 4096;
}

TEST(RoleAttach, RefusedStatementsLeaveNothingBehindOnTheConnection) {
    TempDir dir;
    FbTestDb db(dir);
    db.Run("create table HIDDEN (N integer); commit;");
    RoleSession s(db, "NOSUCH");
    auto refuse = [&s](int times) {
        for (int i = 0; i < times; ++i) ASSERT_NE(s.Refusal("select N from HIDDEN"), "");
    };
    refuse(500);  // the caches of the client library and the engine are filled
    const size_t before = DataBytes();
    // Each refused statement that kept its handle kept about 200 bytes.
    refuse(20000);
    EXPECT_LT(DataBytes() - before, 1000000u);
}

}  // namespace
}  // namespace kx::test

