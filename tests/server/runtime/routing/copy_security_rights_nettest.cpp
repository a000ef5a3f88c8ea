// Copying the rights of one object to others on a 3.x database through the
// real KxSrv4: a user below the administrators is refused with the
// access-denied failure and nothing changes; an administrator's copy is
// written.
#include <gtest/gtest.h>

#include <string>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::AskWithData;
using test::kListedPassword;
using test::TLineClient;

// Object 902 has a row of group 901; object 903 has none.
const char kRightsSeed[] = R"(
insert into classes (rpl_guid_db, rpl_guid_id, name) values (1, 901, 'Karta');
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id) values (1, 902, 'Zdroj', 1, 901);
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id) values (1, 903, 'Cil', 1, 901);
insert into security_groups (rpl_guid_db, rpl_guid_id, name) values (1, 901, 'Sklad');
insert into security_objects (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, objects_db,
  objects_id, r_move) values (1, 902, 1, 901, 1, 902, 0);
commit;
)";

// Source and target are each named by the pair of database number and id: (1, 902) gives its
// rights, (1, 903) receives them. Both tries send this same text, so their different outcomes
// cannot come from the request.
const char kCopyDocument[] =
    "<DATASET><COPY_FROM><R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">902"
    "</RPL_GUID_ID></R></COPY_FROM><COPY_TO><R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB>"
    "<RPL_GUID_ID type=\"integer\">903</RPL_GUID_ID></R></COPY_TO></DATASET>";

// Two aliases lead to the same database file, one of them listed for CLERK, so the tests can log
// in at different levels and still look at the same rows.
class CopySecurityRightsServer : public ::testing::Test {
protected:
    // The rights are seeded and both aliases listed before the server starts, so that it finds
    // them at the first login.
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V3;
        database = test::CreateSchemaDatabase(server.Root(), options, "rights3.fdb");
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run(kRightsSeed);
        test::ListServerDatabase(server, "admin", database, kListedPassword);
        test::ListServerDatabase(server, "clerk", database, kListedPassword, "CLERK");
        ASSERT_TRUE(server.Start()) << server.Error();
    }
    // Returns void because the ASSERT macros leave the function with a plain return; a failed
    // login is therefore reported here, but does not by itself end the calling test.
    void Open(TLineClient& client, const std::string& alias, const std::string& user) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(test::Ask(client, "login password=" + kListedPassword + ",database=" + alias + ",username=" + user),
                  "loggedIn");
    }
    // Counts through a separate opening of the file, not through the server, so the figure does
    // not rest on what the server says it did.
    size_t TargetRows() {
        return test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Query("select rpl_guid_id from security_objects where objects_id = 903;")
            .size();
    }

    test::TServerProcess server;
    std::string database;
};

// The refused try has to come first: object 903 starts with no rows, and the count of 0 would mean
// nothing once the administrator's copy was written.
TEST_F(CopySecurityRightsServer, BelowTheAdministratorsTheCopyIsRefusedAndNothingChanges) {
    {
        TLineClient clerk;
        Open(clerk, "clerk", "clerk");
        EXPECT_EQ(AskWithData(clerk, "1 copySecurityRights", "objects", kCopyDocument), "1 commandFail Access denied");
        EXPECT_EQ(TargetRows(), 0u);
    }
    TLineClient admin;
    Open(admin, "admin", "sysdba");
    EXPECT_EQ(AskWithData(admin, "2 copySecurityRights", "objects", kCopyDocument), "2 copySecurityRecordsDone");
    // Object 902 has one row, for group 901, so its copy gives 903 exactly one.
    EXPECT_EQ(TargetRows(), 1u);
}

}  // namespace
}  // namespace kx
