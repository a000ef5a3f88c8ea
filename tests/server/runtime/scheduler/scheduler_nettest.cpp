// The scheduler of the real KxSrv4: its first check stores a new task's
// first date, an extraordinary run mails the message task, and during the
// start delay an extraordinary run is refused.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "common/text/code_pages.h"
#include "server/platform/sql/object_sql.h"
#include "server/runtime/fixtures/smtp_sink.h"
#include "server/runtime/scheduler/sched_fixture.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/server_process.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Runs against a server process of its own, so the test sees it only through the line protocol,
// the database, the log files and the mail sink. The database, its tasks and the SMTP settings are
// all in place before the server starts.
TEST(SchedulerServer, FirstCheckExtraordinaryRunAndTheStartDelay) {
    TServerProcess server;
    const std::string database = CreateSchemaDatabase(server.Root());
    ListDatabase(server, FirebirdEntry("BAR", database, kListedPassword));
    DirectOn(database, [](TPlatform& p) {
        const auto store = [&](int id, const std::string& name, const std::string& message) {
            // The plan's first date is 2030-06-08 10:00:00. Until then neither task is due by
            // itself, and a mail has to come from the forced run.
            ExecBound(p,
                      "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (0, " +
                          std::to_string(id) + ", :N, 'sht', :T)",
                      {{"N", name},
                       {"T", "<SCHED_TASK><PLAN>F2030-06-08WeekYearAft10:00</PLAN>" + message + "</SCHED_TASK>"}});
        };
        store(1, "nic", "<MESSAGE kind=\"0\"/>");
        store(2, "zprava",
              "<MESSAGE kind=\"1\"><MSG_RECEPIENTS>a@x.cz</MSG_RECEPIENTS><MSG_TEXT><![CDATA[Body of the message]]></MSG_TEXT>"
              "</MESSAGE>");
    });
    // Declared before the sink, so the folder outlives it.
    TempDir mailDir;
    SmtpSink sink(mailDir, 1);
    TServerStart start;
    // The port is known only once the sink exists, so the section is built after it and handed
    // over at the start.
    start.OtherSections = "[SMTP]\nServer=127.0.0.1\nPort=" + std::to_string(sink.Port()) +
                          "\nMailFrom=sched@test.cz\n";
    // Long enough that a login on a loaded machine still meets the delay.
    start.Env = {"KX_SCHED_START_MS=15000"};
    ASSERT_TRUE(server.Start(start)) << server.Error();

    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    // The server speaks first; its greeting has to be read, or it would be taken for the reply to
    // the login.
    ASSERT_TRUE(client.ReadLine());
    ASSERT_TRUE(client.SendLine("login database=BAR,username=sysdba,password=" + kListedPassword));
    // Only the first eight characters are compared, since more may follow them. A missing line
    // turns into an empty string and fails the comparison.
    ASSERT_EQ(client.ReadLine().value_or("").substr(0, 8), "loggedIn");
    ASSERT_TRUE(client.SendLine("1 schedForceCheck database=BAR"));
    // The protocol carries the text in code page 1250 while this source is UTF-8, so the expected
    // text is converted first.
    EXPECT_EQ(client.ReadLine().value_or(""), "1 schedForceFailed " + Utf8ToCp1250("Plánovač se inicializuje"));

    // The first check stores the first plan dates and runs nothing.
    const auto special = [&](int id) {
        // Asks the database anew on each call, so a poll notices the date once the server has
        // stored it.
        return FbTestDb(FbTestDb::ExistingFile{}, database)
            .Query("select coalesce(SPECIAL, 'NULL') as S from TEMPLATES where TEMPLATE_ID = " + std::to_string(id) +
                   ";")
            .at(0)
            .at("S");
    };
    // The default wait of 60 s leaves room for the start delay of 15 s. The wait is for the second
    // task; the first one's date is expected to be there by then.
    ASSERT_TRUE(PollFor([&] { return special(2) != "NULL"; })) << SchedLogs(server.CommonDir() / "Logs");
    EXPECT_EQ(special(1), "2030-06-08 10:00:00");
    EXPECT_EQ(special(2), "2030-06-08 10:00:00");

    // An extraordinary run of the database runs its tasks at once.
    std::string reply;
    // The request is repeated as long as it is refused and ends with the first accepted one, so
    // just one forced run is made.
    ASSERT_TRUE(PollFor([&] {
        client.SendLine("2 schedForceCheck database=BAR");
        reply = client.ReadLine().value_or("");
        return reply.find("schedForceFailed") == std::string::npos;
    })) << reply;
    // The leading 2 is the number of the request, given back in its reply.
    EXPECT_EQ(reply, "2 schedForceChecked");
    const std::string mail = sink.Log();
    EXPECT_NE(mail.find("From: Brandel Server - BAR<sched@test.cz>"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Subject: zprava"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Body of the message"), std::string::npos) << mail;
    // The log is written by another process, so its line is waited for and not read just once.
    EXPECT_TRUE(PollFor([&] {
        return SchedLogs(server.CommonDir() / "Logs").find("email odeslán a@x.cz") != std::string::npos;
    })) << SchedLogs(server.CommonDir() / "Logs");
}

// A filter task whose recipients are the rows of a statement: nothing while
// the filter counts no objects, then one mail per row with an address.
TEST(SchedulerServer, AFilterTaskMailsEachRowOfItsMailList) {
    TServerProcess server;
    const std::string database = CreateSchemaDatabase(server.Root());
    ListDatabase(server, FirebirdEntry("BAR", database, kListedPassword));
    DirectOn(database, [](TPlatform& p) {
        // The solution, the class and the property that the filter's column refers to by its key
        // -1. There is no object yet, so the filter counts zero.
        ExecCount(p, "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')");
        ExecCount(p, "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)");
        ExecCount(p, "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)");
        // Both tasks below name this filter by its location "all", which is the NAME of this row.
        ExecBound(p,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (1, 100, 'all', "
                  "'flt', :T)",
                  {{"T", "<FILTER name=\"all\"><COLUMNS><PROPERTY key=\"-1\">Phone</PROPERTY></COLUMNS></FILTER>"}});
        // The condition compares the filter's count with zero. In the text $COUNT comes from the
        // filter, while $USER_NAME and $DEPT are columns of the row being mailed. The third row
        // has an empty address.
        ExecBound(p,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (1, 101, "
                  "'rozeslat', 'sht', :T)",
                  {{"T", "<SCHED_TASK><PLAN>F2030-06-08WeekYearAft10:00</PLAN><FILTER location=\"all\"/>"
                         "<MESSAGE kind=\"1\"><MSG_CONDITION>$COUNT&gt;0</MSG_CONDITION>"
                         "<MSG_TEXT><![CDATA[Count $COUNT for $USER_NAME of $DEPT]]></MSG_TEXT>"
                         "<MAIL_LIST type=\"SQL\"><SQL><![CDATA[select 'JAN' as USER_NAME, 'jan@x.cz' as EMAIL_TO, "
                         "'A' as DEPT from rdb$database union all select 'EVA', 'eva@x.cz', 'B' from rdb$database "
                         "union all select 'NOMAIL', '', 'C' from rdb$database]]></SQL></MAIL_LIST>"
                         "</MESSAGE></SCHED_TASK>"}});
        // Kind 2 over the same filter, with one plain recipient.
        ExecBound(p,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (1, 102, "
                  "'stranka', 'sht', :T)",
                  {{"T", "<SCHED_TASK><PLAN>F2030-06-08WeekYearAft10:00</PLAN><FILTER location=\"all\"/>"
                         "<MESSAGE kind=\"2\"><MSG_RECEPIENTS>page@x.cz</MSG_RECEPIENTS></MESSAGE></SCHED_TASK>"}});
    });
    // copy_file does not create folders, so the target folder has to be made first.
    fs::create_directories(server.Root() / "Templates");
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "data" / "Templates" / "TreeGrid.xsl",
                  server.Root() / "Templates" / "TreeGrid.xsl");
    TempDir mailDir;
    // Three mails are expected in all: one each for JAN and EVA, and one page.
    SmtpSink sink(mailDir, 3);
    TServerStart start;
    start.OtherSections = "[SMTP]\nServer=127.0.0.1\nPort=" + std::to_string(sink.Port()) +
                          "\nMailFrom=sched@test.cz\n";
    // A short delay is enough here, as this test does not check the refusal during it.
    start.Env = {"KX_SCHED_START_MS=500"};
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine());
    ASSERT_TRUE(client.SendLine("login database=BAR,username=sysdba,password=" + kListedPassword));
    ASSERT_EQ(client.ReadLine().value_or("").substr(0, 8), "loggedIn");
    const fs::path logs = server.CommonDir() / "Logs";
    // Forces one task, picked by its name in solution 1, and waits for a text in the log. The logs
    // keep the lines of earlier runs, so the text must be one that no earlier run has written;
    // otherwise the wait ends at once.
    const auto forceRun = [&](const std::string& done, const std::string& location = "rozeslat") {
        std::string reply;
        EXPECT_TRUE(PollFor([&] {
            client.SendLine("schedForceCheck database=BAR,SOL_ID=1,location=" + location);
            reply = client.ReadLine().value_or("");
            return reply.find("schedForceFailed") == std::string::npos;
        })) << reply;
        EXPECT_TRUE(PollFor([&] { return SchedLogs(logs).find(done) != std::string::npos; })) << SchedLogs(logs);
    };
    forceRun("Výpočet šablony \"rozeslat\" dokončen");
    // The run is finished and has mailed nobody: with no object the condition reads 0 > 0.
    EXPECT_EQ(SchedLogs(logs).find("email odeslán"), std::string::npos) << SchedLogs(logs);

    // Both inserts share one block because the tree row needs the id generated for the object.
    DirectSql(database,
              "execute block as declare o integer; begin insert into OBJECTS (CSOL_ID, CLASS_ID, NAME) values (1, 1, "
              "'Novák') returning OBJECT_ID into :o; insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, "
              "ORDER_ID) values (1, :o, 0, 1); end");
    // Waits for the mail and not for the finished line, which the first run has already logged.
    // EVA is the later of the two rows with an address, so JAN's mail has gone out before.
    forceRun("email odeslán eva@x.cz");
    // The filter's page as one MHT mail.
    forceRun("email odeslán page@x.cz", "stranka");
    const std::string mail = sink.Log();
    EXPECT_NE(mail.find("multipart/related"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Subject: stranka"), std::string::npos) << mail;
    // The one object makes $COUNT 1, and the department differs from row to row, so each mail was
    // filled from its own row.
    EXPECT_NE(mail.find("Count 1 for JAN of A"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Count 1 for EVA of B"), std::string::npos) << mail;
    EXPECT_EQ(mail.find("NOMAIL"), std::string::npos) << mail;
}

}  // namespace
}  // namespace kx::test
