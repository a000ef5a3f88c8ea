// The scheduler on an installer-made database with a clock of the test's
// own: the pauses between passes, first dates, missed dates, invalid
// templates and the tasks that mail (to a loopback SMTP sink).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/runtime/fixtures/smtp_sink.h"
#include "server/runtime/scheduler/sched_fixture.h"

namespace kx::test {
namespace {

// A task of kind 1 with two plain recipients in one element, separated by a semicolon, and a
// placeholder in its text.
const std::string kMessageToTwo =
    "<MESSAGE kind=\"1\"><MSG_RECEPIENTS>a@x.cz; b@x.cz</MSG_RECEPIENTS><MSG_TEXT><![CDATA[Hello $USER_NAME]]>"
    "</MSG_TEXT></MESSAGE>";

// The search goes on one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++n;
    return n;
}

// The same task is seen twice by a clock that stands still, first ten seconds and then three hours
// before its date. Neither pass may run it; only the pause until the next pass differs.
TEST_F(SchedDb, PassesWaitAsTheNearestTemplateAsks) {
    StoreTask(1, "soon", Task(kMessageToTwo), "2024-06-03 10:00:10");
    Start("2024-06-03 10:00:00");
    std::string message;
    // Before the first Tick the start delay is still pending, so a forced check is refused with a
    // reason and the timer keeps its start delay.
    EXPECT_FALSE(scheduler->ForceCheck("", message));
    EXPECT_EQ(message, "Plánovač se inicializuje");
    EXPECT_EQ(timer->armed, kServiceStartDelayMs);
    ASSERT_NO_FATAL_FAILURE(Tick());
    EXPECT_EQ(timer->armed, 52000);  // due in 10 s: the 51 s floor and a second
    // The task was not due, so its date is left as it was.
    EXPECT_EQ(Special(1), "2024-06-03 10:00:10");
    DirectSql(database, "update TEMPLATES set SPECIAL = '2024-06-03 13:00:00'");
    ASSERT_NO_FATAL_FAILURE(Tick());
    EXPECT_EQ(timer->armed, 352000);  // three hours: the longest pause
    // The log files hold both passes, so zero shows that neither of them started a task.
    EXPECT_EQ(Count(LogText(), "zahájen"), 0);
}

TEST_F(SchedDb, AnEmptyListWaitsTheLongestPause) {
    // Replaces the list SetUp wrote with a connection that names no database. The temporary stream
    // closes at the end of the statement, so the file is complete before Start.
    std::ofstream(listFile) << "<CONNECTIONS><CONNECTION server=\"localhost\"/></CONNECTIONS>";
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    // Exactly 351 s, without the extra second that the passes over a stored template show
    // (352000).
    EXPECT_EQ(timer->armed, 351000);
    EXPECT_NE(LogText().find(", nejsou aktivní žádné databáze."), std::string::npos);
    std::string message;
    // The start delay is over after the Tick, so this refusal is about the name, which the list
    // does not hold.
    EXPECT_FALSE(scheduler->ForceCheck("database=nosuch", message));
    EXPECT_EQ(message, "Databáze \"nosuch\" musí být nastavena v seznamu databází serveru pro spouštění "
                       "naplánovaných úloh.");
}

// Four templates meet one pass: one without a date, one long overdue, one in another language and
// one with a message kind that is not supported. The clock stands at 13:00, past the plan's 12:00,
// so the next date falls on the following day, 2024-06-04 12:00.
TEST_F(SchedDb, FirstDatesMissedDatesAndInvalidTemplates) {
    StoreTask(1, "new", Task(kMessageToTwo));
    StoreTask(2, "missed", Task(kMessageToTwo), "2024-05-31 12:00:00");
    StoreTask(3, "english", Task(kMessageToTwo, "B001WeekYear12:00", "EN"));
    StoreTask(4, "odd", Task("<MESSAGE kind=\"7\"/>"), "2024-06-01 12:00:00");
    Start("2024-06-03 13:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const std::string log = LogText();
    // A new template gets its first plan date and does not run yet.
    EXPECT_EQ(Special(1), "2024-06-04 12:00:00");
    EXPECT_EQ(Count(log, "Výpočet šablony \"new\" zahájen"), 0);
    // Three missed dates: one run, then the next date after now.
    EXPECT_EQ(Special(2), "2024-06-04 12:00:00");
    // The counts must be exactly one: a run for each missed date would show here as several
    // started lines.
    EXPECT_EQ(Count(log, "Výpočet šablony \"missed\" zahájen"), 1);
    EXPECT_EQ(Count(log, "Výpočet šablony \"missed\" dokončen"), 1);
    // UseSmtp is not called in this test, so the run of "missed" finds no mail server; it logs
    // that and still ends as finished.
    EXPECT_NE(log.find("Není nastaveno SMTP v Product.ini."), std::string::npos);
    // A template of another language never runs.
    EXPECT_EQ(Special(3), "NULL");
    // The task's EN does not match the CZ of the worker, so the template is reported as invalid
    // and gets no first date.
    EXPECT_NE(log.find("SCHEDULER Invalid template template_id 3, english"), std::string::npos);
    // The unsupported kind ends in a logged exception of that one task; the pass itself still
    // completes and arms the timer below.
    EXPECT_NE(log.find("Šablona \"odd\" exception Scheduler.ExecKind: Unsupported type of Message."),
              std::string::npos);
    EXPECT_EQ(timer->armed, 352000);  // the nearest date is tomorrow
}

TEST_F(SchedDb, AMessageGoesToBothAddressesInOneMail) {
    // The sink comes first, because UseSmtp needs the address it listens on.
    SmtpSink sink(dir, 1);
    UseSmtp(sink.Host());
    StoreTask(1, "zprava", Task(kMessageToTwo), "2024-06-03 09:00:00");
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const std::string mail = sink.Log();
    EXPECT_NE(mail.find("From: Brandel Server - BAR<sched@test.cz>"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Subject: zprava"), std::string::npos) << mail;
    EXPECT_NE(mail.find("X-mailer: Brandel Server"), std::string::npos) << mail;
    EXPECT_NE(mail.find("Hello $USER_NAME"), std::string::npos) << mail;  // sent unchanged
    // Two recipients in the envelope, from the list that the task separates with a semicolon.
    EXPECT_EQ(Count(mail, "RCPT TO:"), 2) << mail;
    // The log names both recipients in one line, joined by a comma.
    EXPECT_NE(LogText().find("......... email odeslán a@x.cz, b@x.cz"), std::string::npos);
}

// Each USER_MAIL is a group with a mail of its own. The first address is refused, the second is
// accepted, and the task as a whole must still count as failed.
TEST_F(SchedDb, AFailedMessageFailsTheTaskAndTheNextGroupStillFollows) {
    SmtpSink sink(dir, 2);
    UseSmtp(sink.Host());
    StoreTask(1, "dva",
              Task("<MESSAGE kind=\"1\"><MSG_TEXT>x</MSG_TEXT><MAIL_LIST type=\"fixed\">"
                   "<USER_MAIL user=\"A\"><EMAIL_TO>refuse@x.cz</EMAIL_TO></USER_MAIL>"
                   "<USER_MAIL user=\"B\"><EMAIL_TO>b@x.cz</EMAIL_TO></USER_MAIL></MAIL_LIST></MESSAGE>"),
              "2024-06-03 09:00:00");
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const std::string log = LogText();
    EXPECT_NE(log.find(";2;......... Odeslání selhalo (127.0.0.1:"), std::string::npos) << log;
    // The mail to the second group shows that the refusal did not end the loop over the groups.
    EXPECT_NE(log.find("email odeslán b@x.cz"), std::string::npos) << log;
    EXPECT_NE(log.find("......... task dva failed."), std::string::npos) << log;
}

// A row whose address carries a line break would add header lines of its
// own: that group is logged and skipped, the others are mailed.
TEST_F(SchedDb, NoLineBreakOfARowReachesAMailHeader) {
    SmtpSink sink(dir, 1);
    UseSmtp(sink.Host());
    // The union gives two rows: A has CR and LF followed by a Bcc line inside its address, B has a
    // plain one.
    StoreTask(1, "radky",
              Task("<MESSAGE kind=\"1\"><MSG_TEXT><![CDATA[x]]></MSG_TEXT><MAIL_LIST type=\"SQL\"><SQL><![CDATA["
                   "select 'A' as USER_NAME, 'a@x.cz' || ascii_char(13) || ascii_char(10) || 'Bcc: evil@x.cz' as "
                   "EMAIL_TO from rdb$database union all select 'B', 'b@x.cz' from rdb$database]]></SQL>"
                   "</MAIL_LIST></MESSAGE>"),
              "2024-06-03 09:00:00");
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const std::string mail = sink.Log();
    EXPECT_EQ(mail.find("evil"), std::string::npos) << mail;
    // One recipient is B alone: row A is dropped whole, not shortened to the part before its line
    // break.
    EXPECT_EQ(Count(mail, "RCPT TO:"), 1) << mail;
    const std::string log = LogText();
    EXPECT_NE(log.find(";2;......... Příjemce nebo název úlohy obsahuje konec řádku"), std::string::npos) << log;
    EXPECT_NE(log.find("email odeslán b@x.cz"), std::string::npos) << log;
}

TEST_F(SchedDb, RemindersGoToEachAddressAndAreMarkedForTheRecipient) {
    SmtpSink sink(dir, 2);
    UseSmtp(sink.Host());
    // Message 2 has a NULL body, so the test also covers a reminder without text.
    DirectOn(database, [](TPlatform& p) {
        for (int i = 1; i <= 3; ++i)
            ExecCount(p, "insert into MESSAGES (MESSAGE_ID, SUBJECT, USER_NAME_FROM, USER_NAME_TO, BODY) values (" +
                             std::to_string(i) + ", 'Subject " + std::to_string(i) + "', 'EVA', 'JAN', " +
                             (i == 2 ? "NULL" : "'Body'") + ")");
        // A message for another user, which must not show up in JAN's mail.
        ExecCount(p, "insert into MESSAGES (MESSAGE_ID, SUBJECT, USER_NAME_FROM, USER_NAME_TO) values (4, 'Other', "
                     "'EVA', 'PETR')");
    });
    StoreTask(1, "fwd",
              Task("<MESSAGE kind=\"5\"><MAIL_LIST type=\"fixed\"><USER_MAIL user=\"JAN\" type=\"notSent\">"
                   "<EMAIL_TO>jan@x.cz</EMAIL_TO><EMAIL_TO>jan2@x.cz</EMAIL_TO></USER_MAIL></MAIL_LIST></MESSAGE>"),
              "2024-06-03 09:00:00");
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const std::string mail = sink.Log();
    // One mail for each of the two addresses, and each carries all of JAN's reminders; so every
    // subject checked below is found twice.
    EXPECT_EQ(Count(mail, "Subject: Kartex4 - Server reminders"), 2) << mail;
    EXPECT_EQ(Count(mail, "Subject 1"), 2);
    EXPECT_EQ(Count(mail, "Subject 3"), 2);
    EXPECT_EQ(Count(mail, "Other"), 0);
    const auto marks = Isql("select count(*) as N from CONF_USER where USER_NAME = 'JAN' and SECTION = "
                                  "'REMINDER_FWD' and DATA = '1'");
    // Marks are kept per message and not per address: three messages sent to two addresses give 3,
    // not 6.
    EXPECT_EQ(marks.at(0).at("N"), "3");
    // Marked messages are not forwarded again: no mail is even tried.
    DirectSql(database, "update TEMPLATES set SPECIAL = '2024-06-03 09:00:00'");
    // The first run moved the date on, so it was set back before the clock's 10:00 to make the
    // task due again.
    ASSERT_NO_FATAL_FAILURE(Tick());
    EXPECT_EQ(LogText().find("Odeslání selhalo"), std::string::npos);
}

TEST_F(SchedDb, AChangedVersionListBecomesMessagesAndIsStored) {
    std::filesystem::create_directories(dir / "DATA");
    // Written into the folder that Start passes as DataFolder, before the pass that reads it.
    std::ofstream(dir / "DATA" / "versions.xml")
        << "<?xml version=\"1.0\"?><VERSIONS><PRODUCT id=\"K\" pid=\"5\"><VERSION id=\"4.1.2.30\"/></PRODUCT>"
           "</VERSIONS>";
    StoreTask(1, "www", Task("<MESSAGE kind=\"4\"><CHECK_WWW WWW=\"\" service=\"\" remind_to=\"\"/></MESSAGE>"),
              "2024-06-03 09:00:00");
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const auto notices = Isql("select count(*) as N from MESSAGES where SUBJECT = 'Nové aktualizace na WWW'");
    EXPECT_NE(notices.at(0).at("N"), "0");
    const auto stored = Isql(
        "select count(*) as N from CONF_SOLUTION where SOL_ID = 0 and SECTION = 'UPDATES' and NAME = 'UPDATES'");
    // The pass stores the list it has seen in one row, and the second pass below finds no change
    // against it.
    EXPECT_EQ(stored.at(0).at("N"), "1");
    // The same list again: nothing new.
    DirectSql(database, "delete from MESSAGES");
    // With the old notices deleted and the task due again, a message found at the end could only
    // come from the second pass.
    DirectSql(database, "update TEMPLATES set SPECIAL = '2024-06-03 09:00:00'");
    ASSERT_NO_FATAL_FAILURE(Tick());
    EXPECT_EQ(Isql("select count(*) as N from MESSAGES").at(0).at("N"), "0");
}

TEST_F(SchedDb, AScriptTaskRunsItsStoredScript) {
    DirectSql(database, "create table SCHED_LOG (A varchar(40))");
    // StoreTask always writes the extension sht, so the script gets an insert of its own. The task
    // finds it by name: its location "fill" is the NAME of this row.
    DirectOn(database, [](TPlatform& p) {
        ExecBound(p,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE) values (0, 50, 'fill', "
                  "'dbs', :T)",
                  {{"T", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBSETUP><INSERT><![CDATA[insert into SCHED_LOG "
                         "values ('ran')]]></INSERT></DBSETUP>"}});
    });
    StoreTask(1, "skript", Task("<DBSETUP location=\"fill\"/><MESSAGE kind=\"0\"/>"), "2024-06-03 09:00:00");
    Start("2024-06-03 10:00:00");
    ASSERT_NO_FATAL_FAILURE(Tick());
    const auto rows = Isql("select count(*) as N from SCHED_LOG");
    // Exactly one row: the script ran, and ran once.
    EXPECT_EQ(rows.at(0).at("N"), "1") << LogText();
}

}  // namespace
}  // namespace kx::test
