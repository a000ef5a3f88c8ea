// The real KxSrv4 on a database that lets only one attachment in at a
// time: the session's own login works, every pool connection is refused.
// The requests that waited for the pool are answered with their failure
// before the server tells the session loginFail and logs it out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

// Refuses an attachment while another user attachment is open.
const char* kOneAttachmentOnly = R"(
create exception E_ONE_ATTACHMENT 'Only one attachment at a time';
set term ^;
create trigger ONE_ATTACHMENT on connect as
begin
  if (exists(select 1 from mon$attachments
             where mon$attachment_id <> current_connection and mon$system_flag = 0)) then
    exception E_ONE_ATTACHMENT;
end^
set term ;^
commit;
)";

TEST(PoolLoginFailure, TheRequestsWaitingForAConnectionThatCannotOpenAreAnsweredBeforeTheLoginFailure) {
    TServerProcess server;
    const std::string database = test::CreateSchemaDatabase(server.Root());
    test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Run(kOneAttachmentOnly);
    test::ListServerDatabase(server, "main", database, kListedPassword);
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine());  // greeting
    // One packet: both requests are queued before the pool tries to connect.
    ASSERT_TRUE(client.Send("login password=" + kListedPassword + ",database=main,username=SYSDBA\r\n" +
                            "5 sqlSelect select 1 from rdb$database\r\n" +
                            "6 sqlExec delete from SELECTIONS where 1 = 0\r\n"));
    ASSERT_EQ(client.ReadLine().value_or("<nothing>").substr(0, 8), "loggedIn");
    std::vector<std::string> replies;
    for (int i = 0; i < 3; ++i) replies.push_back(client.ReadLine().value_or("<nothing>"));
    EXPECT_EQ(replies[0].substr(0, 14), "5 commandFail ");
    EXPECT_NE(replies[0].find("Only one attachment at a time"), std::string::npos) << replies[0];
    EXPECT_EQ(replies[1].substr(0, 14), "6 commandFail ");
    EXPECT_EQ(replies[2], "loginFail THR_POOL_LOGIN_FAIL");
    // The session stays, logged out: it may log in again.
    EXPECT_EQ(test::Ask(client, "7 getSessionID").substr(0, 12), "7 sessionID ");
    EXPECT_EQ(test::Ask(client, "8 getDateTime").substr(0, 14), "8 commandFail ");
}

}  // namespace
}  // namespace kx
