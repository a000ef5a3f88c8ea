// Database setup scripts through the real KxSrv4 on a 4.x database: a
// script sent by the client or stored as a template runs in one transaction
// with its DATA values bound (isql-fb sees the rows, binary values byte for
// byte), a failing step undoes the steps before it, the daemon runs the
// scripts inside a session's own transaction, the variables of a stored
// template fill a condition and a message, the template's version range is
// checked, and MAIL_TO steps mail through the [SMTP] settings.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "server/runtime/fixtures/smtp_sink.h"
#include "common/files/file_utils.h"
#include "common/text/code_pages.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

using test::Ask;
using test::AskWithData;
using test::FramePayload;

std::string Script(const std::string& body, const std::string& rootAttributes = {}) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP" + rootAttributes + ">" + body +
           "</DBSETUP>";
}

std::string Insert(const std::string& id, const std::string& name) {
    return "<UPDATE caption=\"row " + id + "\"><![CDATA[insert into T_DBS (ID, NAME) values (" + id + ", '" + name +
           "')]]></UPDATE>";
}

class DbsScriptCommands : public test::RecordsServer {
protected:
    void SetUp() override {
        test::RecordsServer::SetUp();
        if (HasFatalFailure()) return;
        Sql("CREATE TABLE T_DBS (ID INTEGER, NAME VARCHAR(40), BIN BLOB SUB_TYPE 0)");
    }
    // The rows of T_DBS as isql-fb shows them, "id:name;" each.
    std::string Rows() {
        std::string text;
        for (const auto& row : test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
                                   .Query("select ID, NAME from T_DBS order by ID;"))
            text += row.at("ID") + ":" + row.at("NAME") + ";";
        return text;
    }
    void Store(const std::string& location, const std::string& script) {
        ASSERT_EQ(AskWithData(admin, "9 uploadTemplate", "location=" + location + ",extension=dbs,SOL_ID=1", script),
                  "9 templateUploaded location=" + location + ",extension=dbs,SOL_ID=1");
    }
    std::string Journal() {
        std::string text;
        LoadFileToString(text, test::JournalFile(server, "SYSDBA").string());
        return text;
    }
};

// An expression in plain text sets its variable; Base64 DATA for a text
// column is windows-1250 text ("Žluť").
TEST_P(DbsScriptCommands, PlainExpressionsAndEncodedTextBindAsText) {
    const std::string script = Script(
        "<EXPRESSION name=\"X\">5</EXPRESSION>"
        "<UPDATE><![CDATA[insert into T_DBS (ID, NAME) values ($X, :P)]]>"
        "<DATA name=\"P\" encoded=\"1\"><![CDATA[jmx1nQ==]]></DATA></UPDATE>");
    EXPECT_EQ(AskWithData(admin, "1 executeDbsScript", "done=$X", script), "1 sqlTxtDone 5");
    EXPECT_EQ(Rows(), "5:Žluť;");
}

TEST_P(DbsScriptCommands, AScriptFillsTheDoneValuesAndBindsItsData) {
    const std::string script = Script(
        "<EXPRESSION name=\"X\"><![CDATA[abc]]></EXPRESSION>"
        "<SELECT name=\"FIRST\"><![CDATA[select 7 as RDB, 42 as RID from RDB$DATABASE]]></SELECT>"
        "<IF expr=\"'$X'&lt;&gt;'NULL'\">"
        "<UPDATE><![CDATA[insert into T_DBS (ID, NAME, BIN) values ($RID, :P, :B)]]>"
        "<DATA name=\"P\"><![CDATA[it's abc]]></DATA><DATA name=\"B\" encoded=\"1\"><![CDATA[AAH/6UFCgA==]]></DATA>"
        "</UPDATE></IF>"
        "<IF expr=\"'$NOPE'='NULL'\"><UPDATE><![CDATA[insert into T_DBS (ID) values (0)]]></UPDATE></IF>"
        "<EXPRESSION name=\"RESULT\"><![CDATA[$ROWSAFFECTED-$FIRST]]></EXPRESSION>");
    EXPECT_EQ(AskWithData(admin, "1 executeDbsScript", "\"done=$RESULT,$RDB,$RID\"", script),
              "1 sqlTxtDone 1-7,7,42");
    // The DATA value with its apostrophe went in bound, as it was.
    EXPECT_EQ(Rows(), "42:it's abc;");
    const auto bytes = test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
                           .Query("select cast(BIN as varchar(16) character set octets) as BIN from T_DBS where ID = 42;");
    ASSERT_EQ(bytes.size(), 1u);
    EXPECT_EQ(bytes[0].at("BIN"), "0001FFE9414280");
    EXPECT_NE(Journal().find("executeDbsScript"), std::string::npos) << Journal();
}

TEST_P(DbsScriptCommands, AFailingStepUndoesTheStepsBeforeIt) {
    const std::string script =
        Script(Insert("1", "a") + Insert("2", "b") + "<UPDATE caption=\"bad\"><![CDATA[insert into NO_SUCH (ID) values (3)]]></UPDATE>");
    const std::string reply = AskWithData(admin, "2 executeDbsScript", "", script);
    EXPECT_EQ(reply.rfind("2 sqlTxtFailed Error! ", 0), 0u) << reply;
    EXPECT_NE(reply.find(" [SOURCE: <UPDATE caption=\"bad\" >insert into NO_SUCH (ID) values (3)]"), std::string::npos)
        << reply;
    EXPECT_EQ(Rows(), "");
    // Not a script at all.
    EXPECT_EQ(AskWithData(admin, "3 executeDbsScript", "", "<REPORT/>"),
              "3 sqlTxtFailed Template is not valid or not found.");
}

TEST_P(DbsScriptCommands, ABlankStreamRunsTheStoredTemplate) {
    Store("Fill", Script(Insert("5", "stored")));
    EXPECT_EQ(AskWithData(admin, "4 executeDbsScript", "location=Fill,SOL_ID=1,done=$ROWSAFFECTED", "  \r\n "),
              "4 sqlTxtDone 1");
    EXPECT_EQ(Rows(), "5:stored;");
    const std::string missing = AskWithData(admin, "5 executeDbsScript", "location=Nope,SOL_ID=1", " ");
    EXPECT_EQ(missing.rfind("5 sqlTxtFailed SaveTemplateToStream extension=dbs,location=Nope,SOL_ID=1 failed: ", 0),
              0u)
        << missing;
}

TEST_P(DbsScriptCommands, InsideItsTransactionTheDaemonRunsTheScript) {
    ASSERT_EQ(Ask(admin, "6 startTransaction"), "6 transactionStarted");
    EXPECT_EQ(AskWithData(admin, "7 executeDbsScript", "done=$ROWSAFFECTED", Script(Insert("8", "held"))),
              "7 sqlTxtDone 1");
    // The session's own select sees the row inside the transaction.
    ASSERT_TRUE(admin.SendLine("6 sqlSelectAsTXT select NAME from T_DBS where ID = 8"));
    EXPECT_NE(FramePayload(admin, admin.ReadLine().value_or("")).find("held"), std::string::npos);
    EXPECT_EQ(Ask(admin, "8 rollbackTransaction"), "8 transactionRolledback");
    EXPECT_EQ(Rows(), "");
    EXPECT_NE(Journal().find(";3;6;executeDbsScript; done=$ROWSAFFECTED"), std::string::npos) << Journal();
}

TEST_P(DbsScriptCommands, TheMessageCommandFillsConditionAndMessageFromTheVariables) {
    Store("Check", Script("<EXPRESSION name=\"a\"><![CDATA[1]]></EXPRESSION>"
                          "<EXPRESSION name=\"ab\"><![CDATA[2]]></EXPRESSION>"));
    const struct {
        std::string params, message, frame, payload;
    } cases[] = {
        {"location=Check,SOL_ID=1,condition=$ab>1", "x=$ab y=$a", "dbsScriptMsgDone 1", "x=2 y=1"},
        {"location=Check,SOL_ID=1,condition=$a>1", "", "dbsScriptMsgDone 0", " "},
        {"location=Check,SOL_ID=1", "$a$ab", "dbsScriptMsgDone", "12"},
    };
    for (const auto& c : cases) {
        const std::string header = AskWithData(admin, "10 executeDbsScriptMsg", c.params, c.message.empty() ? " " : c.message);
        EXPECT_TRUE(std::regex_match(header, std::regex("10 stream \\d+ " + c.frame))) << c.params << ": " << header;
        EXPECT_EQ(FramePayload(admin, header), c.payload) << c.params;
    }
    EXPECT_EQ(AskWithData(admin, "11 executeDbsScriptMsg", "location=Nope,SOL_ID=1", " ").rfind(
                  "11 executeDbsScriptMsgFailed SaveTemplateToStream ", 0),
              0u);
}

TEST_P(DbsScriptCommands, ATemplateForAnotherDatabaseVersionIsRefused) {
    const struct {
        std::string attributes, reply;
    } cases[] = {
        {" db_ver=\"3.0\"", "12 sqlTxtFailed Database version conflict. Template is intented for \"3.0\" version only."},
        {" db_ver=\"3.0\" db_ver_to=\"3.9\"",
         "12 sqlTxtFailed Database version conflict. Template is intented for \"3.0 - 3.9\" version only."},
        {" db_ver=\"4.0\"", "12 sqlTxtDone 1"},
        {" db_ver=\"3.0\" db_ver_to=\"4.0\"", "12 sqlTxtDone 1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AskWithData(admin, "12 executeDbsScript", "done=$ROWSAFFECTED", Script(Insert("9", "v"), c.attributes)),
                  c.reply);
    EXPECT_EQ(Rows(), "9:v;9:v;");
}

TEST_P(DbsScriptCommands, MailWithoutSmtpSettingsFailsTheRun) {
    const std::string reply = AskWithData(admin, "13 executeDbsScript", "",
                                          Script(Insert("1", "a") + "<MAIL_TO to=\"x@example.test\"><![CDATA[hi]]></MAIL_TO>"));
    // The wire carries windows-1250.
    EXPECT_EQ(reply.rfind(Utf8ToCp1250("13 sqlTxtFailed Error! Není nastaveno SMTP v Product.ini."), 0), 0u) << reply;
    EXPECT_EQ(Rows(), "");
}

INSTANTIATE_TEST_SUITE_P(Generations, DbsScriptCommands, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

// A server with [SMTP] set mails the MAIL_TO steps to the sink.
class DbsScriptMail : public DbsScriptCommands {
protected:
    void SetUp() override {
        ASSERT_GT(sink.Port(), 0);
        start.OtherSections = "[SMTP]\nServer=127.0.0.1\nPort=" + std::to_string(sink.Port()) +
                              "\nMailFrom=kxsrv@example.test\n";
        DbsScriptCommands::SetUp();
    }
    test::TempDir mailDir;
    test::SmtpSink sink{mailDir, 1};
};

TEST_P(DbsScriptMail, MailToReachesTheSink) {
    const std::string script = Script("<EXPRESSION name=\"N\"><![CDATA[5]]></EXPRESSION>"
                                      "<MAIL_TO to=\"boss@example.test\" caption=\"Count $N\"><![CDATA[There are $N.]]>"
                                      "</MAIL_TO>" + Insert("1", "mailed"));
    EXPECT_EQ(AskWithData(admin, "14 executeDbsScript", "", script), "14 sqlTxtDone");
    EXPECT_EQ(Rows(), "1:mailed;");
    const std::string log = sink.Log();
    EXPECT_NE(log.find("RCPT TO:<boss@example.test>"), std::string::npos) << log;
    EXPECT_NE(log.find("Subject: Count 5"), std::string::npos) << log;
    EXPECT_NE(log.find("There are 5."), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Generations, DbsScriptMail, ::testing::Values(test::SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
