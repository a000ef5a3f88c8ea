// The real KxSrv4: what the pool's workers write is committed before the
// answer goes out, and what a read sees afterwards includes it. Reads run
// in a read-only transaction of the worker's connection; a select that
// writes after all (a selectable procedure that inserts) still works.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::Ask;
using test::AskWithData;
using test::FramePayload;
using test::TLineClient;
using test::TServerProcess;

const std::string kPoolPassword = "durable";

const char* kRowsTable = R"(
create table DURABLE_ROWS (N integer);
set term ^;
create procedure ADD_ROW (N integer) returns (TOTAL integer) as
begin
  insert into DURABLE_ROWS (N) values (:N);
  select count(*) from DURABLE_ROWS into :TOTAL;
  suspend;
end^
set term ;^
commit;
)";

class PooledWrites : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run(kRowsTable);
        test::ListServerDatabase(server, "main", database, kPoolPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
    }

    void Login(TLineClient& client) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask(client, "login password=" + kPoolPassword + ",database=main,username=SYSDBA").substr(0, 8),
                  "loggedIn");
    }

    // The first value of a one-row text-table answer, trimmed.
    static std::string SelectText(TLineClient& client, const std::string& id, const std::string& sql) {
        if (!client.SendLine(id + " sqlSelectAsTXT " + sql)) return "<not sent>";
        return FirstValue(FramePayload(client, client.ReadLine().value_or("")));
    }

    // The same for a select whose statement comes in its parameters document.
    static std::string SelectParamsText(TLineClient& client, const std::string& id, const std::string& sql) {
        const std::string document = "<P><![CDATA[" + sql + "]]></P>";
        return FirstValue(FramePayload(client, AskWithData(client, id + " sqlSelectParams", "", document)));
    }

    static std::string FirstValue(const std::string& table) {
        // header line, ruler line, then the row
        std::istringstream lines(table);
        std::string row;
        for (int line = 0; line < 3; ++line)
            if (!std::getline(lines, row)) return "<no row: " + table + ">";
        const auto first = row.find_first_not_of(" \t\r");
        const auto last = row.find_last_not_of(" \t\r");
        return first == std::string::npos ? std::string() : row.substr(first, last - first + 1);
    }

    size_t RowsOnDisk(const std::string& where) {
        return test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Query("select N from DURABLE_ROWS where " + where + ";")
            .size();
    }

    TServerProcess server;
    std::string database;
};

TEST_F(PooledWrites, AnAnsweredInsertSurvivesTheServerBeingKilled) {
    {
        TLineClient client;
        Login(client);
        EXPECT_EQ(Ask(client, "1 sqlExec insert into DURABLE_ROWS (N) values (42)"), "1 rowsAffected 1");
        EXPECT_EQ(server.Stop(9), 128 + 9);
    }
    EXPECT_EQ(RowsOnDisk("N = 42"), 1u);
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient again;
    Login(again);
    EXPECT_EQ(SelectText(again, "2", "select count(*) from DURABLE_ROWS where N = 42"), "1");
}

TEST_F(PooledWrites, EveryReadAfterAnAnsweredWriteSeesIt) {
    TLineClient writer, reader;
    Login(writer);
    Login(reader);
    for (int n = 1; n <= 20; ++n) {
        const std::string id = std::to_string(n);
        ASSERT_EQ(Ask(writer, id + " sqlExec insert into DURABLE_ROWS (N) values (" + id + ")"),
                  id + " rowsAffected 1");
        // The writer's session and another session, each through its own pool connection.
        const std::string count = "select count(*) from DURABLE_ROWS";
        EXPECT_EQ(SelectText(writer, id, count), id) << "writer, round " << n;
        EXPECT_EQ(SelectText(reader, id, count), id) << "reader, round " << n;
    }
}

TEST_F(PooledWrites, ASelectThatWritesStillRunsAndItsWriteIsKept) {
    TLineClient client;
    Login(client);
    EXPECT_EQ(SelectText(client, "1", "select TOTAL from ADD_ROW(7)"), "1");
    EXPECT_EQ(SelectText(client, "2", "select TOTAL from ADD_ROW(8)"), "2");
    EXPECT_EQ(SelectText(client, "3", "select count(*) from DURABLE_ROWS"), "2");
    EXPECT_EQ(RowsOnDisk("N in (7, 8)"), 2u);
    // A failing select is answered with its own error, not retried into another.
    EXPECT_EQ(Ask(client, "4 sqlSelect select * from NO_SUCH_TABLE").substr(0, 14), "4 commandFail ");
    EXPECT_EQ(SelectText(client, "5", "select count(*) from DURABLE_ROWS"), "2");
}

// The monitoring tables keep one snapshot per transaction: a pooled read of
// them must not answer the figures of the worker's first look, whether the
// statement is the parameter text or comes in a parameters document.
TEST_F(PooledWrites, APooledReadOfTheMonitoringTablesSeesThePresent) {
    TLineClient client;
    Login(client);
    const std::string count = "select count(*) from mon$attachments where mon$system_flag = 0";
    const int before = std::atoi(SelectParamsText(client, "1", count).c_str());
    ASSERT_GT(before, 0);
    // Each further session adds its own attachment and, once it has asked
    // the pool for something, its pool connection's.
    const auto another = [this](TLineClient& session) {
        Login(session);
        ASSERT_EQ(SelectText(session, "1", "select 1 from rdb$database"), "1");
    };
    TLineClient second, third;
    another(second);
    EXPECT_GE(std::atoi(SelectParamsText(client, "2", count).c_str()), before + 2);
    another(third);
    EXPECT_GE(std::atoi(SelectText(client, "3", count).c_str()), before + 4);
}

}  // namespace
}  // namespace kx
