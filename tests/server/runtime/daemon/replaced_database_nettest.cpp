// The real KxSrv4 when its database file is replaced behind its back (a
// restore that renamed another file over it): a session logged in before
// is told so and is never answered for a write that went into the
// unlinked file; what it and a session that logs in afterwards are
// answered for is in the new file.
// isql-fb reads what the path holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

using test::Ask;
using test::TLineClient;
using test::TServerProcess;

class ReplacedDatabase : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root(), {}, "main.fdb");
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("create table KEPT_ROWS (N integer); grant all on KEPT_ROWS to public; commit;");
        // What a backup of that moment restores into.
        fs::copy_file(database, server.Root() / "restored.fdb");
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        test::ListServerDatabase(server, "clerk", database, test::kListedPassword, "BOB");
        ASSERT_TRUE(server.Start()) << server.Error();
    }

    void Login(TLineClient& session, const std::string& alias = "main", const std::string& user = "SYSDBA") {
        ASSERT_TRUE(session.Connect(server.Port()));
        ASSERT_TRUE(session.ReadLine());
        ASSERT_EQ(Ask(session, "login password=" + test::kListedPassword + ",database=" + alias + ",username=" + user)
                      .substr(0, 8),
                  "loggedIn");
    }
    static std::string Insert(TLineClient& session, int n) {
        const std::string id = std::to_string(n);
        return Ask(session, id + " sqlExec insert into KEPT_ROWS (N) values (" + id + ")");
    }
    std::string RowsOnDisk() const {
        std::string text;
        for (const auto& row :
             test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Query("select N from KEPT_ROWS order by N;"))
            text += row.at("N") + ";";
        return text;
    }

    TServerProcess server;
    std::string database;
};

TEST_F(ReplacedDatabase, EveryAnsweredWriteIsInTheFileInPlace) {
    TLineClient before;
    Login(before);
    ASSERT_EQ(Insert(before, 1), "1 rowsAffected 1");
    fs::rename(server.Root() / "restored.fdb", database);

    // The session that logged in before is told, unless its connection
    // found the new file before this write did; either way its connection
    // to the old file is gone, so whatever it is answered for is in the new one.
    std::string answered;
    for (int n = 2; n <= 4; ++n)
        if (Insert(before, n) == std::to_string(n) + " rowsAffected 1") answered += std::to_string(n) + ";";
    EXPECT_EQ(RowsOnDisk(), answered);

    TLineClient after;
    Login(after);
    EXPECT_EQ(Insert(after, 5), "5 rowsAffected 1");
    EXPECT_EQ(RowsOnDisk(), answered + "5;");
}

// An ordinary user's SQL runs on a second connection of his session: it too
// notices the replaced file and writes nothing into the unlinked one.
TEST_F(ReplacedDatabase, AClerksSqlConnectionWritesOnlyIntoTheFileInPlace) {
    TLineClient clerk;
    Login(clerk, "clerk", "BOB");
    ASSERT_EQ(Insert(clerk, 1), "1 rowsAffected 1");
    fs::rename(server.Root() / "restored.fdb", database);
    // The connection that wrote before is told; a write that a pooled
    // connection opened after the rename serves goes into the new file. Either
    // way every answered write is in the file in place.
    std::string answered;
    for (int n = 2; n <= 4; ++n) {
        const std::string reply = Insert(clerk, n);
        if (reply == std::to_string(n) + " rowsAffected 1")
            answered += std::to_string(n) + ";";
        else
            EXPECT_NE(reply.find("was replaced while this connection had it open"), std::string::npos) << reply;
    }
    EXPECT_EQ(RowsOnDisk(), answered);
    EXPECT_NE(answered.find("4;"), std::string::npos) << answered;
}

}  // namespace
}  // namespace kx
