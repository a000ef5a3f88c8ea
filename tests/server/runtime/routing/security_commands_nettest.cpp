// Users, groups, rights and settings through the real KxSrv4: the worker's
// configuration and security commands on a 4.x database, the refusal of a
// user without a role, and the daemon's own group, rights and theme
// commands on a 3.x database with their journal lines.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "common/files/file_utils.h"
#include "common/text/base64.h"
#include "server/platform/sql/object_sql.h"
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
using test::kListedPassword;

// Gives each test a server process of its own, with two databases in the server's root. A 4.x file
// is listed twice, as "main" and as "bob", so a test can reach the same data as an administrator
// and as a plain user; a 3.x file is listed as "old". Tests talk to the server through a line
// client and then look past it, straight into the database file or the journal, to check what a
// reply claims.
class SecurityCommands : public ::testing::Test {
protected:
    // The databases and their list entries are in place before Start, and a failed Start stops the
    // test here with the server's error text.
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V3;
        // A file name of its own keeps this database apart from the first one, which lies in the
        // same root.
        old = test::CreateSchemaDatabase(server.Root(), options, "old.fdb");
        test::ListServerDatabase(server, "main", database, kListedPassword);
        test::ListServerDatabase(server, "bob", database, kListedPassword, "BOB");
        test::ListServerDatabase(server, "old", old, kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
    }
    // The greeting has to be read off first, or it would be taken for the reply to the login.
    // Without logParams the reply is the bare word "loggedIn". A failed assertion here leaves just
    // this helper; the test body runs on.
    void Open(TLineClient& client, const std::string& alias, const std::string& name = "sysdba") {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask(client, "login password=" + kListedPassword + ",database=" + alias + ",username=" + name), "loggedIn");
    }
    // The reply line and, for a stream frame, its payload after a "|".
    std::string Reply(TLineClient& client, const std::string& line, const std::string& params = {},
                      const std::string& data = {}) {
        // Parameters or data, either one, make the request go out with a data block; with both
        // empty it is a plain line.
        const std::string header = data.empty() && params.empty() ? Ask(client, line)
                                                                  : AskWithData(client, line, params, data);
        // Single-line replies such as "1 commandFail Access denied" come back unchanged. A frame's
        // payload must be read here, or its bytes would be taken for the next reply.
        if (header.find(" stream ") == std::string::npos) return header;
        return header + "|" + FramePayload(client, header);
    }
    // Counts the rows returned, so a "select count(*)" would give 1 whatever the table holds. The
    // file is opened on a connection apart from the server's and so shows committed changes, not
    // pending ones.
    size_t Count(const std::string& file, const std::string& select) {
        return test::FbTestDb(test::FbTestDb::ExistingFile{}, file).Query(select + ";").size();
    }
    // Reads the file afresh at each call, so a test can take it before and after a command. The
    // name is that of the default login of Open.
    std::string Journal() {
        std::string text;
        LoadFileToString(text, test::JournalFile(server, "SYSDBA").string());
        return text;
    }

    TServerProcess server;
    std::string database, old;
    // The process id, as in KXSCN4711, keeps test processes that run side by side from using the
    // same account name.
    const std::string user = "KXSCN" + std::to_string(getpid());
};

TEST_F(SecurityCommands, SettingsAreWrittenAndReadBackThroughTheWorker) {
    TLineClient client;
    Open(client, "main");
    EXPECT_EQ(Ask(client, "1 setConfValue cfg=user,SOL_ID=0,section=S,location=L,value=one"),
              "1 confUpdated cfg=user,SOL_ID=0,section=S,location=L,value=one,dataset=0,bin=0");
    // The second write has the same key and must replace the first: the read below finds "two" and
    // the table still holds one row.
    EXPECT_EQ(Ask(client, "2 setConfValue cfg=user,SOL_ID=0,section=S,location=L,value=two"),
              "2 confUpdated cfg=user,SOL_ID=0,section=S,location=L,value=two,dataset=0,bin=0");
    const std::string read = Reply(client, "3 getConf cfg=user,SOL_ID=0,section=S,location=L");
    EXPECT_TRUE(std::regex_match(read, std::regex("3 stream \\d+ getConfRes cfg=user,SOL_ID=0,section=S,location=L,"
                                                  "filename=L\\.cfg\\|<\\?xml version=\"1\\.0\" encoding=\"windows-"
                                                  "1250\"\\?><DATA><!\\[CDATA\\[two\\]\\]></DATA>")))
        << read;
    EXPECT_EQ(Count(database, "select DATA from CONF_USER where SECTION = 'S' and NAME = 'L'"), 1u);
    // The binary write goes to the same setting. It answers bin=1 without a value, and the row
    // must then hold DATA_BINARY with DATA set to null.
    EXPECT_EQ(Reply(client, "4 setConfBin", "cfg=user,SOL_ID=0,section=S,location=L", "bytes"),
              "4 confUpdated cfg=user,SOL_ID=0,section=S,location=L,dataset=0,bin=1");
    EXPECT_EQ(Count(database, "select 1 from CONF_USER where NAME = 'L' and DATA is null and DATA_BINARY is not null"),
              1u);
    EXPECT_EQ(Ask(client, "5 getConf cfg=user,section=S,location=L"),
              "5 getConfFailed \"err=CFG: Undefined SOL_ID\\n\",cfg=user,section=S,location=L");
    // Errors are gathered, not cut off at the first: the bad cfg and the absent section each add a
    // message, ended by a backslash and an n as two characters.
    EXPECT_EQ(Ask(client, "6 getConf cfg=bad,SOL_ID=0"),
              "6 getConfFailed \"err=CFG: Invalid cfg bad\\nCFG: Undefined section\\n\",cfg=bad,SOL_ID=0");
}

TEST_F(SecurityCommands, AnAdministratorAddsAUserInOneDocumentAndOthersAreRefused) {
    const std::string update = "<SECURITY><USERS><USER name=\"" + user +
                               "\" state=\"2\" flag_group=\"0\" object=\"0\" UI=\"2\"><NAME><![CDATA[N]]></NAME>"
                               "<ROLE><![CDATA[POWER]]></ROLE><PSW>" + EncodeBase64("Pw12345") +
                               "</PSW></USER></USERS></SECURITY>";
    {
        TLineClient bob;
        Open(bob, "bob", "bob");
        // The refusal is tried before the administrator's update, while the user does not exist
        // yet, so a count of 0 shows that nothing was written.
        EXPECT_EQ(Reply(bob, "1 updateSecurity", "scope=none", update), "1 commandFail Access denied");
        EXPECT_EQ(Count(database, "select 1 from SECURITY_USERS where USER_NAME = '" + user + "'"), 0u);
    }
    TLineClient client;
    Open(client, "main");
    const std::string reply = Reply(client, "2 updateSecurity", "scope=none", update);
    EXPECT_TRUE(reply.starts_with("2 stream ")) << reply;
    EXPECT_NE(reply.find(" security|"), std::string::npos) << reply;
    EXPECT_NE(reply.find("<USER name=\"" + user + "\" UI=\"2\">"), std::string::npos) << reply;
    EXPECT_EQ(reply.find("Pw12345"), std::string::npos);
    // In Firebird's system table privilege 'M' is membership of a role, and the role's name stands
    // in RDB$RELATION_NAME. The row shows that the ROLE element ended in a real grant.
    EXPECT_EQ(Count(database, "select 1 from RDB$USER_PRIVILEGES where RDB$USER = '" + user +
                                  "' and RDB$RELATION_NAME = 'POWER' and RDB$PRIVILEGE = 'M'"),
              1u);
    // The account is the server's engine's, kept with the server's data: asked there.
    const std::string accounts =
        Reply(client, "5 sqlSelectAsTXT select SEC$USER_NAME from SEC$USERS where SEC$USER_NAME = '" + user + "'");
    // The search starts at the "|" so that the name has to be in the payload. Without a frame
    // there is no "|", the start is npos and the check fails.
    EXPECT_NE(accounts.find(user, accounts.find('|')), std::string::npos) << accounts;
    EXPECT_EQ(server.ReadLog().find("Pw12345"), std::string::npos);
    EXPECT_EQ(Ask(client, "3 getSecurity scope=x"), "3 commandFail SECURITY: invalid Scope");
    const std::string copy = "<DATASET><COPY_FROM><R><RPL_GUID_DB>0</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID></R>"
                             "</COPY_FROM><COPY_TO/></DATASET>";
    // One request gets two lines here: the done reply, then a warning because COPY_TO is empty.
    // The second line must be read as well, or it would answer the next request.
    EXPECT_EQ(Reply(client, "4 copySecurityRights", "themes", copy), "4 copySecurityRecordsDone");
    EXPECT_EQ(client.ReadLine().value_or(""), "4 commandWarning Invalid or empty record list");
}

TEST_F(SecurityCommands, TheDaemonsGroupRightsAndThemeCommandsJournalTheirChanges) {
    TLineClient client;
    Open(client, "old");
    EXPECT_EQ(Ask(client, "1 getSecurity scope=none"), "1 commandFail REQUIRED VERSION 4");
    const std::string inserted =
        Reply(client, "2 insertSecurityGroup", "", "<DATASET><R><NAME>Sklad</NAME><NOTE>n</NOTE></R></DATASET>");
    EXPECT_TRUE(inserted.starts_with("2 stream ")) << inserted;
    EXPECT_NE(inserted.find(" securityGroups|"), std::string::npos) << inserted;
    EXPECT_NE(inserted.find("Sklad"), std::string::npos) << inserted;
    // The match keeps iterators into the journal text, so that string has to outlive it; hence the
    // named constant below and not a temporary.
    std::smatch key;
    const std::string journal = Journal();
    // The new group's key is taken from the journal. A line ending in "key=12,7" gives the
    // groupKey 12,7 for the next command, and without a match the test cannot go on.
    ASSERT_TRUE(std::regex_search(journal, key, std::regex(";3;3;insertSecurityGroup; \"key=(\\d+),(\\d+)\"")))
        << journal;
    const std::string groupKey = key[1].str() + "," + key[2].str();
    // The key contains a comma, which also separates parameters, so the whole pair is sent in
    // quotes.
    const std::string added = Reply(client, "3 addUsersToGroup", "\"key=" + groupKey + "\"",
                                    "<DATASET><R><USER_NAME>NOVAK</USER_NAME></R></DATASET>");
    EXPECT_NE(added.find("NOVAK"), std::string::npos) << added;
    EXPECT_EQ(Reply(client, "4 setSecurityForRecords", "table=objects", "<DATASET/>"), "4 securityForRecordsDone");
    const std::string themes =
        Reply(client, "5 insertThemes", "", "<DATASET><R><NAME type=\"string\">Sklady</NAME></R></DATASET>");
    EXPECT_NE(themes.find(" themes|"), std::string::npos) << themes;
    test::FbTestDb(test::FbTestDb::ExistingFile{}, old)
        .Run("insert into THEMES (RPL_GUID_DB, RPL_GUID_ID, NAME) values (12, 345, 'T'); commit;");
    // The theme was inserted directly with a known key and committed, so the server's own
    // connection can see it and the reply can be compared in full.
    EXPECT_EQ(Ask(client, "6 deleteTheme \"key=12,345\""), "6 themeDeleted \"key=12,345\"");
    EXPECT_EQ(Ask(client, "7 getSecurityForRecord \"Key=1,1\",table=nothing"), "7 commandFail Invalid parameter list");
    const std::string after = Journal();
    // The elements must share one type for the list to be deduced: the first is already a
    // std::string, so the bare literals are wrapped. The empty record set of request 4 is expected
    // in the journal too.
    for (const std::string& line :
         {";3;4;addUsersToGroup \"key=" + groupKey + "\"", std::string(";3;4;setSecurityForRecords; table=objects"),
          std::string(";3;3;insertThemes; rowsAffected 1"), std::string(";3;5;deleteTheme \"key=12,345\"")})
        EXPECT_NE(after.find(line), std::string::npos) << line << "\n" << after;
}

}  // namespace
}  // namespace kx
