// The setup program with a database on a Firebird server: schemer creates
// and upgrades localhost/<port>:<path> with the login of its options or of
// ISC_USER and ISC_PASSWORD, and isql-fb over TCP reads the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/firebird_server.h"
#include "support/schema_db.h"

namespace kx {
namespace {

using test::TFirebirdServer;

class SchemerOnServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new TFirebirdServer;
        ASSERT_TRUE(server_->Start()) << server_->Error();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    int Schemer(const std::string& database, std::string& output) {
        return test::RunSchemer({"--user", server_->User(), "--password", server_->Password(), "--log",
                                 server_->DataDir().string(), database},
                                &output);
    }

    test::ProcessResult SchemerWithEnv(const std::string& database, const std::string& password) {
        return test::RunProcess(
            {std::string(KX_BINARY_DIR) + "/bin/schemer", "--log", server_->DataDir().string(), database},
            {"ISC_USER=" + server_->User(), "ISC_PASSWORD=" + password});
    }

    static TFirebirdServer* server_;
};
TFirebirdServer* SchemerOnServer::server_ = nullptr;

TEST_F(SchemerOnServer, CreatesTheDatabaseOnTheServerAndUpgradesItThere) {
    const std::string db = server_->DatabaseText(server_->DataDir() / "made.fdb");
    std::string output;
    ASSERT_EQ(Schemer(db, output), 0) << output;
    auto rows = server_->Query(db, "select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'OBJECTS';");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["N"], "1");
    rows = server_->Query(db, "select DBVERSION, DBTYPE from DBVERSION;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["DBTYPE"], "DATA");

    // A second run finds the database there and upgrades it in place, with
    // the login from ISC_USER and ISC_PASSWORD.
    const test::ProcessResult upgraded = SchemerWithEnv(db, server_->Password());
    ASSERT_EQ(upgraded.exitCode, 0) << upgraded.output;
    EXPECT_EQ(server_->Query(db, "select DBVERSION from DBVERSION;").at(0)["DBVERSION"], rows[0]["DBVERSION"]);
}

TEST_F(SchemerOnServer, AWrongPasswordIsRefusedWithTheServersTextAndMakesNothing) {
    const std::string db = server_->DatabaseText(server_->DataDir() / "refused.fdb");
    const test::ProcessResult refused = SchemerWithEnv(db, "not-the-password");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.output.find("password"), std::string::npos) << refused.output;
    EXPECT_FALSE(std::filesystem::exists(server_->DataDir() / "refused.fdb"));
}

}  // namespace
}  // namespace kx
