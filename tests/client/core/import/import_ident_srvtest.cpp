// The identification queries of generation 4 sent as the run sends them:
// "sqlSelectParams" with the query as the leading CDATA section of a
// DATASET row, to the real KxSrv4 over a database the setup program made.
// No level of any mapping fixture gets a commandFail.
#include <gtest/gtest.h>

#include "client/core/import/import_ident.h"
#include "import_ident_fixtures.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::TLineClient;
using test::TServerProcess;

// The parameter row with the query in front of it.
std::string QueryDocument(const std::string& query, const TImportColumns& items) {
    std::string params = test::NullParams(query, items);
    const std::string open = "<DATASET>";
    return params.insert(params.find(open) + open.size(), "<![CDATA[" + query + "]]>");
}

TEST(ImportIdentServer, EveryLevelRunsThroughSqlSelectParams) {
    TServerProcess server;
    const std::string database = test::CreateSchemaDatabase(server.Root());
    test::ListServerDatabase(server, "main", database, test::kListedPassword);
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine());
    ASSERT_EQ(test::Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA").substr(0, 8),
              "loggedIn");
    int id = 0;
    for (test::TFixture& fixture : test::IdentFixtures()) {
        TImportIdentPlan plan = BuildImportIdentPlan(fixture.items, fixture.rowKind, 4, 1);
        for (const TImportIdentLevel& level : plan.levels) {
            if (level.query.empty()) continue;
            const std::string tag = std::to_string(++id);
            std::string reply = test::AskWithData(client, tag + " sqlSelectParams", "", QueryDocument(level.query, fixture.items));
            ASSERT_EQ(reply.find("Fail"), std::string::npos) << fixture.what << ": " << reply << "\n" << level.query;
            ASSERT_EQ(reply.find("Warning"), std::string::npos) << fixture.what << ": " << reply;
            ASSERT_EQ(reply.rfind(tag + " ", 0), 0u) << reply;
            test::FramePayload(client, reply);
        }
    }
    EXPECT_GT(id, 15);
    // A query the database does not know fails as the check expects.
    TImportColumns none;
    std::string bad = test::AskWithData(client, "99 sqlSelectParams", "", QueryDocument("select NOPE from OBJECTS", none));
    EXPECT_EQ(bad.rfind("99 commandFail", 0), 0u) << bad;
}

}  // namespace
}  // namespace kx
