// The setup program on a database that the real KxSrv4 holds open, with a
// session that has read objects (the server keeps read transactions and
// prepared statements on it) and one in the middle of a transaction that
// wrote: an upgrade and a solution install wait for the database, say who
// holds it (each program once) and, when it is not let go, end having changed nothing. Once the
// server has gone they do their work.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <regex>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::Ask;
using test::FbTestDb;
using test::TLineClient;
using test::TServerProcess;

constexpr int kDatabaseHeld = 7;

class HeldDatabaseSetup : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root(), {}, "held.fdb");
        current = Query("select DBVERSION from DBVERSION;", "DBVERSION");
        fs::copy(std::string(KX_SOURCE_DIR) + "/tests/schemer/fixtures/sol12", package, fs::copy_options::recursive);
        test::ListServerDatabase(server, "held", database, test::kListedPassword);
    }

    // A session that has read objects and one whose transaction has written
    // and is still open.
    void Hold(const std::string& write) {
        ASSERT_TRUE(server.Start()) << server.Error();
        for (TLineClient* c : {&reader, &writer}) {
            ASSERT_TRUE(c->Connect(server.Port()));
            ASSERT_TRUE(c->ReadLine());
            ASSERT_EQ(Ask(*c, "login password=" + test::kListedPassword + ",database=held,username=SYSDBA"),
                      "loggedIn");
        }
        for (const char* command : {"1 getObjectChildren \"key=1,0\",SOL_ID=1", "2 getObject \"key=1,0\",SOL_ID=1",
                                    "3 getObjectProperties \"key=1,0\",SOL_ID=1"}) {
            const std::string header = Ask(reader, command);
            if (header.find(" stream ") != std::string::npos) test::FramePayload(reader, header);
        }
        ASSERT_EQ(Ask(writer, "4 startTransaction"), "4 transactionStarted");
        const std::string wrote = Ask(writer, "5 sqlExec " + write);
        ASSERT_EQ(wrote.rfind("5 rowsAffected", 0), 0u) << wrote;
    }

    std::string Query(const std::string& select, const std::string& column) const {
        return FbTestDb(FbTestDb::ExistingFile{}, database).Query(select).at(0).at(column);
    }

    test::ProcessResult Schemer(std::vector<std::string> args) {
        args.insert(args.begin(), {std::string(KX_BINARY_DIR) + "/bin/schemer", "--log", logs.str()});
        args.push_back(database);
        return test::RunProcess(args, {}, 180s);
    }

    // What a held database's run tells: who holds it, and that nothing changed.
    static void ExpectRefusedForTheServer(const test::ProcessResult& run) {
        EXPECT_EQ(run.exitCode, kDatabaseHeld) << run.output;
        EXPECT_NE(run.output.find("Databázi stále používá: KxSrv4 (pid "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("V databázi nebylo nic změněno"), std::string::npos) << run.output;
        // The server holds the database on several attachments (its sessions
        // and its pool's connections): it is named once, with their count.
        const size_t at = run.output.find("Databázi stále používá: ");
        ASSERT_NE(at, std::string::npos) << run.output;
        const std::string line = run.output.substr(at, run.output.find('\n', at) - at);
        EXPECT_EQ(Occurrences(line, "KxSrv4 (pid "), 1u) << line;
        EXPECT_TRUE(std::regex_search(line, std::regex("KxSrv4 \\(pid \\d+, uživatel SYSDBA, ([2-9]|\\d\\d+) připojení\\)")))
            << line;
    }

    static size_t Occurrences(const std::string& text, const std::string& what) {
        size_t count = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
        return count;
    }

    // The sessions that held the database are answered on as before.
    void ExpectSessionsAnswered() {
        const std::string header = Ask(reader, "9 sqlSelect select count(*) from OBJECTS");
        EXPECT_EQ(header.rfind("9 stream ", 0), 0u) << header;
        if (header.rfind("9 stream ", 0) == 0) test::FramePayload(reader, header);
        EXPECT_EQ(Ask(writer, "10 commitTransaction").rfind("10 transaction", 0), 0u);
    }

    TServerProcess server;
    test::TempDir logs;
    fs::path package = logs.path() / "sol12";
    TLineClient reader;
    TLineClient writer;
    std::string database;
    std::string current;
};

TEST_F(HeldDatabaseSetup, AnUpgradeWaitsForTheServerAndChangesNothingWhileItHoldsTheDatabase) {
    FbTestDb(FbTestDb::ExistingFile{}, database)
        .Run("set term ^;\ncreate or alter procedure DBVERSION returns (DBVERSION varchar(31), DBTYPE varchar(31), "
             "DBPLATFORM varchar(31)) as begin DBVERSION = '4.0.0.3'; DBTYPE = 'DATA'; DBPLATFORM = 'Fb'; "
             "suspend; end^\nset term ;^\ncommit;\n");
    Hold("update SOLUTIONS set NAME = NAME");
    ExpectRefusedForTheServer(Schemer({"--wait", "1"}));
    EXPECT_EQ(Query("select DBVERSION from DBVERSION;", "DBVERSION"), "4.0.0.3");
    ExpectSessionsAnswered();

    ASSERT_EQ(server.Stop(), 0);
    const auto run = Schemer({"--wait", "1"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Query("select DBVERSION from DBVERSION;", "DBVERSION"), current);
}

// The install that met the open transaction's rows waited on them and then
// failed having stored part of the package.
TEST_F(HeldDatabaseSetup, AReinstallOfASolutionWhoseRowsAnOpenTransactionWroteChangesNothing) {
    const auto first = Schemer({"--solution", package.string()});
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string objects = "select count(*) as N from OBJECTS where CSOL_ID = 12;";
    ASSERT_EQ(Query(objects, "N"), "4");
    Hold("update OBJECTS set NAME = NAME where CSOL_ID = 12");
    ExpectRefusedForTheServer(Schemer({"--wait", "1", "--solution", package.string()}));
    EXPECT_EQ(Query(objects, "N"), "4");
    ExpectSessionsAnswered();

    ASSERT_EQ(server.Stop(), 0);
    const auto again = Schemer({"--solution", package.string()});
    EXPECT_EQ(again.exitCode, 0) << again.output;
}

}  // namespace
}  // namespace kx
