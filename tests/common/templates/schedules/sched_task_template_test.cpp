// Scheduled task documents: their elements as xmllint sees them, the earlier
// element names, the message kinds, the enabled flag and the user lists.
#include <gtest/gtest.h>

#include <string>

#include "common/templates/schedules/sched_task_template.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

TEST(SchedTask, WritesTheDocumentXmllintReads) {
    TScheduledTaskTemplate task;
    task.SetPlan("B001WorkYear08:00");
    // The kind decides which element holds the storage set below; tkFilter gives FILTER.
    task.SetTaskKind(tkFilter);
    TTemplateStorage filter;
    filter.Location = "orders.flt";
    filter.User = "ADMIN";
    task.SetTaskStorage(filter);
    task.SetMessageKind(1);
    // The line feed comes back from the loaded document as a carriage return and line feed.
    task.SetMessageText("Line 1\nLine 2");
    task.SetCondition(" $COUNT > 0 ");
    // List type 2 takes the recipients from the statement. The item added by hand must then be
    // left out of the saved document, which the count of USER_MAIL elements confirms.
    task.MailList().ListType = 2;
    task.MailList().SQL = "select USER_NAME, EMAIL_TO from USERS";
    task.MailList().Items.emplace_back().UserName = "NOBODY";
    // The list is a separate object, so its changes have to be written into the document before
    // the file is saved.
    task.SaveMailList();

    test::TempDir dir;
    const std::string file = (dir / "task.sht").string();
    task.SaveToFile(file);
    EXPECT_EQ(test::XmllintXPath(file, "string(/SCHED_TASK/PLAN)"), "B001WorkYear08:00");
    EXPECT_EQ(test::XmllintXPath(file, "string(/SCHED_TASK/MESSAGE/@kind)"), "1");
    EXPECT_EQ(test::XmllintXPath(file, "string(/SCHED_TASK/FILTER/@location)"), "orders.flt");
    EXPECT_EQ(test::XmllintXPath(file, "count(/SCHED_TASK/MESSAGE/MAIL_LIST[@type='SQL'])"), "1");
    EXPECT_EQ(test::XmllintXPath(file, "count(//USER_MAIL)"), "0");
    EXPECT_EQ(test::XmllintXPath(file, "string(//MAIL_LIST/SQL)"), "select USER_NAME, EMAIL_TO from USERS");
    EXPECT_EQ(test::XmllintXPath(file, "string(//MSG_CONDITION)"), "$COUNT > 0");

    TScheduledTaskTemplate loaded;
    loaded.LoadFromFile(file);
    EXPECT_EQ(loaded.GetPlan(), "B001WorkYear08:00");
    EXPECT_EQ(loaded.GetTaskKind(), tkFilter);
    // No title was set, so the location of the storage serves as the title.
    EXPECT_EQ(loaded.GetTaskTitle(), "orders.flt");
    EXPECT_EQ(loaded.GetMessageText(), "Line 1\r\nLine 2");
    EXPECT_EQ(loaded.GetCondition(), "$COUNT > 0");
}

TEST(SchedTask, ReadsTheEarlierReminderListAndWritesTheCurrentOne) {
    TScheduledTaskTemplate task;
    // Both lists are present on purpose. FWD_REMINDERS wins, so user B from MAIL_LIST does not
    // appear, and its unknown type odd is read as list type 1.
    task.LoadFromStream(
        "<SCHED_TASK><MESSAGE kind=\"5\">"
        "<MAIL_LIST type=\"fixed\"><USER_MAIL user=\"B\"/></MAIL_LIST>"
        "<FWD_REMINDERS type=\"odd\"><FWD_REMINDER user=\"A\"><EMAIL_TO>a@x.cz</EMAIL_TO></FWD_REMINDER>"
        "<USER_MAIL user=\"C\" type=\"ALL\"/></FWD_REMINDERS>"
        "</MESSAGE></SCHED_TASK>");
    ASSERT_TRUE(task.HasMailList());
    // Fills the list object from the document; the checks that follow depend on this call.
    task.GetMailList();
    TUserMailList& list = task.MailList();
    EXPECT_EQ(list.ListType, 1);
    ASSERT_EQ(list.Items.size(), 2u);
    EXPECT_EQ(list.Items[0].UserName, "A");
    // An item without a type gets 0, which is written back as notReaded, and ALL reads as 2.
    EXPECT_EQ(list.Items[0].MailType, 0);
    EXPECT_EQ(list.Items[0].GetEmails(), "a@x.cz");
    EXPECT_EQ(list.Items[1].MailType, 2);
    // User names are compared with their case: a does not find A.
    EXPECT_EQ(list.FindUser("a"), nullptr);
    ASSERT_NE(list.FindUser("C"), nullptr);
    // Saving replaces both elements by a single MAIL_LIST, so the next load has no second list to
    // choose from.
    task.SaveMailList();
    const XmlNode msg = task.Root().child("MESSAGE");
    EXPECT_FALSE(msg.child("FWD_REMINDERS"));
    EXPECT_EQ(msg.select("MAIL_LIST").size(), 1u);
    EXPECT_EQ(msg.evalString("string(MAIL_LIST/USER_MAIL[1]/@user)"), "A");
    EXPECT_EQ(msg.evalString("string(MAIL_LIST/USER_MAIL[1]/@type)"), "notReaded");
    EXPECT_EQ(msg.evalString("string(MAIL_LIST/USER_MAIL[1]/EMAIL_TO)"), "a@x.cz");
}

TEST(SchedTask, KindsTitlesAndUpdateCheck) {
    TScheduledTaskTemplate task;
    task.SetMessageKind(3);
    TTemplateStorage report;
    report.Location = "invoices.rep";
    task.SetReportStorage(report);
    EXPECT_EQ(task.GetReportTitle(), "invoices.rep");
    task.SetReportTitle("Invoices");
    EXPECT_EQ(task.GetReportTitle(), "Invoices");
    // Leaving kind 3 removes the REPORT element, and the title set a moment ago goes with it.
    task.SetMessageKind(1);
    EXPECT_FALSE(task.Root().child("MESSAGE").child("REPORT"));
    EXPECT_EQ(task.GetReportTitle(), "");

    task.SetTaskKind(tkFilter);
    // Changing the task kind swaps the element of the old kind for that of the new one, and kind 0
    // leaves neither.
    task.SetTaskKind(tkDBSetup);
    EXPECT_FALSE(task.Root().child("FILTER"));
    EXPECT_TRUE(task.Root().child("DBSETUP"));
    // The message kind is still 1 here. The call raises with a task kind set and again after it is
    // cleared; it succeeds once the message kind is 4.
    EXPECT_THROW(task.SetCheckWWW("www", "svc", "ADMIN"), ETemplateError);
    task.SetTaskKind(0);
    EXPECT_FALSE(task.Root().child("DBSETUP"));
    EXPECT_EQ(task.GetTaskTitle(), "");
    EXPECT_THROW(task.SetCheckWWW("www", "svc", "ADMIN"), ETemplateError);
    task.SetMessageKind(4);
    task.SetCheckWWW("https://updates", "svc", "ADMIN");
    std::string www, service, remind;
    task.GetCheckWWW(www, service, remind);
    EXPECT_EQ(www + "|" + service + "|" + remind, "https://updates|svc|ADMIN");

    // An empty message text keeps its element, whereas empty recipients remove theirs.
    task.SetMessageText("");
    EXPECT_TRUE(task.Root().child("MESSAGE").child("MSG_TEXT"));
    task.SetRecipients("  a@x.cz, \"b c\"@y.cz ");
    EXPECT_EQ(task.GetRecipients(), "a@x.cz, \"b c\"@y.cz");
    task.SetRecipients("");
    EXPECT_FALSE(task.Root().child("MESSAGE").child("MSG_RECEPIENTS"));
}

TEST(SchedTask, EmptyDocumentAndBrokenXml) {
    TScheduledTaskTemplate task;
    // Loading broken XML does not throw. The error is kept in ParseError, and the readers return
    // empty texts, zeros and an empty list.
    task.LoadFromStream("<SCHED_TASK><PLAN>");
    EXPECT_NE(task.ParseError().ErrorCode, 0);
    EXPECT_EQ(task.GetPlan(), "");
    EXPECT_EQ(task.GetTaskKind(), 0);
    EXPECT_EQ(task.GetMessageKind(), 0);
    EXPECT_EQ(task.GetMessageText(), "");
    EXPECT_FALSE(task.HasMailList());
    task.GetMailList();
    EXPECT_TRUE(task.MailList().Items.empty());
}

TEST(SchedTask, EnabledFlagKeepsTheMagnitude) {
    // Disabling negates the attribute and enabling takes its magnitude. Zero has no sign, so its
    // disabled form is -1, and enabling -1 gives 0 again. Repeating either call changes nothing:
    // -5 disabled stays -5.
    struct Case {
        int attr;
        bool enabled;
        int result;
    } cases[] = {{5, false, -5}, {-5, true, 5}, {0, false, -1}, {-1, true, 0}, {-5, false, -5}, {5, true, 5}};
    for (const Case& c : cases) EXPECT_EQ(SchedTaskAttr(c.attr, c.enabled), c.result) << c.attr;
    EXPECT_TRUE(IsSchedTaskEnabled(0));
    EXPECT_FALSE(IsSchedTaskEnabled(-1));
}

TEST(SchedTask, MailItemAddresses) {
    TUserMailItem item;
    item.SetEmails(" old@x.cz ,, ");
    // Added addresses go in front of the existing ones; blanks and empty entries between commas
    // are dropped.
    item.AddEmails("new1@x.cz, new2@x.cz");
    EXPECT_EQ(item.GetEmails(), "new1@x.cz, new2@x.cz, old@x.cz");
}

}  // namespace
}  // namespace kx
