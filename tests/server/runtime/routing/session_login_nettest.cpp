// Login and the lists a client reads before it, through the real KxSrv4 on a
// loopback port: an embedded database takes only the user and password of
// its entry in conn_srv.xml, no text of a login names another database, and
// the XML lists follow the setting XMLIndent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/files/password_form.h"
#include "common/protocol/server_db_list.h"
#include "server/runtime/routing/server_commands.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Ask;
using test::FramePayload;
using test::TLineClient;
using test::TServerProcess;
using test::kListedPassword;

TEST(SessionLogin, AnEmbeddedDatabaseTakesOnlyTheUserAndPasswordOfItsEntry) {
    TServerProcess server;
    const std::string database = test::CreateSchemaDatabase(server.Root());
    test::ListServerDatabase(server, "named", database, kListedPassword, "SYSDBA");
    test::ListServerDatabase(server, "nouser", database, kListedPassword, "");
    ASSERT_TRUE(server.Start()) << server.Error();

    const std::string bad = "loginFail " + std::string(kBadLoginText);
    const std::string noUser = "loginFail " + std::string(kEntryWithoutUserText);
    struct Case {
        std::string params;
        std::string reply;  // a prefix of the reply
    };
    const Case cases[] = {
        {"database=named,username=sysdba,password=" + kListedPassword, "loggedIn"},
        {"database=named,username=SYSDBA,password=" + kListedPassword + ",logParams=1", "loggedIn \"dbVersion="},
        {"database=named,username=guest,password=" + kListedPassword, bad},
        {"database=named,username=sysdba,password=wrong", bad},
        {"database=named,username=sysdba,password=", bad},
        // an entry without a user name accepts no login, whatever is sent
        {"database=nouser,username=sysdba,password=" + kListedPassword + ",logParams=1", noUser},
        {"database=nouser,username=guest,password=" + kListedPassword, noUser},
        {"database=nouser,username=,password=" + kListedPassword, noUser},
        {"database=nouser,username=sysdba,password=wrong", noUser},
    };
    for (const Case& c : cases) {
        TLineClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());  // greeting
        const std::string reply = Ask(client, "login " + c.params);
        EXPECT_EQ(reply.substr(0, c.reply.size()), c.reply) << c.params << "\n" << reply;
        if (c.reply != "loggedIn" && c.reply.rfind("loggedIn", 0) != 0) {
            // refused: the session stays logged out
            EXPECT_EQ(Ask(client, "8 getDateTime").substr(0, 13), "8 commandFail") << c.params;
        }
    }
    const std::string log = server.ReadLog();
    EXPECT_NE(log.find("Database:" + database + ", User name: GUEST] " + std::string(kEntryWithoutUserText)),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find(kListedPassword), std::string::npos);
}

TEST(SessionLogin, TheTextsOfALoginCannotNameAnotherDatabase) {
    TServerProcess server;
    const std::string listed = test::CreateSchemaDatabase(server.Root());
    const std::string unlisted = test::CreateSchemaDatabase(server.Root(), {}, "unlisted.fdb");
    test::ListServerDatabase(server, "named", listed, kListedPassword, "SYSDBA");
    for (const std::string& file : {listed, unlisted})
        test::FbTestDb(test::FbTestDb::ExistingFile{}, file).Run("create table T_MARK (N integer); commit;");
    ASSERT_TRUE(server.Start()) << server.Error();

    // Each text is the parameter's own, whole (a role nobody holds, a character set the
    // engine may refuse): the login opens the listed database or fails, never another.
    const std::string login = "login database=named,username=sysdba,password=" + kListedPassword;
    const std::string elsewhere = ";DATABASE_NAME=" + unlisted;
    int marks = 0;
    for (const std::string& params :
         {login + ",role=R" + elsewhere, login + ",charset=WIN1250" + elsewhere, login + ",role=R;;x"}) {
        TLineClient client;
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());  // greeting
        const std::string reply = Ask(client, params);
        if (reply.rfind("loggedIn", 0) != 0) continue;
        // What the session writes lands in the listed database.
        EXPECT_EQ(Ask(client, "sqlExec insert into T_MARK (N) values (1)"), "rowsAffected 1") << params;
        ++marks;
    }
    EXPECT_GE(marks, 1);
    const auto count = [](const std::string& file) {
        const auto rows = test::FbTestDb(test::FbTestDb::ExistingFile{}, file).Query("select count(*) N from T_MARK;");
        return rows.empty() ? std::string() : rows[0].at("N");
    };
    EXPECT_EQ(count(listed), std::to_string(marks));
    EXPECT_EQ(count(unlisted), "0");
}

TEST(SessionLogin, TheServersListsAreIndentedWhenTheSettingSaysSo) {
    TServerProcess server;
    test::WriteFile(server.UserDir() / "Bin" / "Product.ini", "[Misc]\r\nXMLIndent=1\r\n");
    test::ListServerDatabase(server, "main", test::CreateSchemaDatabase(server.Root()), kListedPassword);
    const fs::path updates = server.CommonDir() / "Updates" / "Client";
    fs::create_directories(updates);
    test::WriteFile(updates / "setup_kartex_4.exe", "not a program");
    ASSERT_TRUE(server.Start()) << server.Error();

    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine());
    ASSERT_EQ(Ask(client, "setGui active"), "gui active");
    struct Case {
        std::string line;
        std::string indented;  // the document's first child, on its own line
    };
    const Case cases[] = {
        {"1 getDBList", "\n  <CONNECTION server=\"localhost\">\n    <DATABASE alias=\"main\""},
        {"2 checkVersions sml_lu=2000-01-01 00:00:00", "\n  <UPDATE file=\"setup_kartex_4.exe\""},
        // a GUI session sends the password in its stored form
        {"login database=main,username=sysdba,password=" + ScrambleText(kListedPassword), ""},
        {"3 getClients", "\n  <USER name=\"SYSDBA\""},
    };
    for (const Case& c : cases) {
        if (c.indented.empty()) {
            ASSERT_EQ(Ask(client, c.line), "loggedIn");
            continue;
        }
        ASSERT_TRUE(client.SendLine(c.line));
        const std::string doc = FramePayload(client, client.ReadLine().value_or(""));
        EXPECT_EQ(doc.rfind("<?xml version=\"1.0\" encoding=\"windows-1250\"?>", 0), 0u) << c.line << "\n" << doc;
        EXPECT_NE(doc.find(c.indented), std::string::npos) << c.line << "\n" << doc;
    }
}

}  // namespace
}  // namespace kx
