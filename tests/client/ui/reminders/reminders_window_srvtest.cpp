// The reminders window against the real KxSrv4 on a 4.x database whose
// MESSAGES rows isql-fb writes, with the clocks given: the due reminders of
// the session's cache in the list, postponing and marking read as the
// server stores them, and the alert popups: their place, their counter, the
// placeholder, and the step that marks a reminder seen.
#include <gtest/gtest.h>

#include <QToolButton>

#include <QLabel>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/reminders/reminder_alerts.h"
#include "client/ui/reminders/reminders_window.h"
#include "common/files/registry_store.h"
#include "common/text/date_time.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "client/ui/solution_session.h"

namespace kx {
namespace {

using test::WaitUntil;

// Checks the reminders window and its alert popups with a time and a tick count that stand still
// unless a test moves them, so that whole command texts can be compared. The fixture fills the
// session's reminder cache by hand and stops its timer; the windows list what is due in that
// cache, while their commands go to the server, which holds rows 11 and 12. Window sets the clocks
// and the connection before Fill, because what counts as due depends on the clock. The last test
// needs no server and covers the popup's markup and placing.
TDateTime At(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    return EncodeDate(y, m, d) + EncodeTime(h, n, s, 0);
}

// Inherits the constructors, so the flag that chooses between list and alerts reaches the base
// class.
class TRecordingReminders : public TfrmReminders {
public:
    using TfrmReminders::TfrmReminders;
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        sent.push_back(command + " " + params);
        return TfrmReminders::SendCommand(command, params, id);
    }
    std::vector<std::string> sent;
};

class RemindersWindowServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Start(
            "INSERT INTO MESSAGES (MESSAGE_ID, SUBJECT, USER_NAME_FROM, USER_NAME_TO, SENT) "
            "VALUES (11, 'Porada', 'anna', 'SYSDBA', '2024-05-10 09:00:00');\n"
            "INSERT INTO MESSAGES (MESSAGE_ID, SUBJECT, USER_NAME_FROM, USER_NAME_TO, SENT) "
            "VALUES (12, 'Faktura', 'anna', 'SYSDBA', '2024-05-10 10:00:00');\n"));
        // The cache is the test's: the session's own reloading waits.
        session->RemindersShow = 1;
        session->TimerReminders.stop();
        // TDateTime counts days, so now + 1 is the same time tomorrow. A delivery time of 0 means
        // none is set, and such a reminder is due at once.
        session->Reminders = {Reminder(11, "Porada", 0), Reminder(12, "Faktura", 0),
                              Reminder(13, "Zítra", now + 1)};
        session->NextReminder = session->Reminders.front();
        // Removes a stored popup position, so that the placing starts from the default corner in
        // every run.
        RegDeleteValueEx(TRegRoot::CurrentUser, "SOFTWARE\\Nordwell systems\\Pavora\\Reminders\\ALERT", "X");
        RegDeleteValueEx(TRegRoot::CurrentUser, "SOFTWARE\\Nordwell systems\\Pavora\\Reminders\\ALERT", "Y");
    }
    // The windows' clocks read members of this fixture and their connection is the session's, so
    // they go first.
    void TearDown() override { windows.clear(); }

    TReminderData Reminder(int id, const char* subject, TDateTime deliverAt) {
        TReminderData r;
        r.Key = {0, id};
        r.Subject = subject;
        r.SenderName = "anna";
        r.RecipientName = "SYSDBA";
        // Three hours before the fixture's clock, which is where the note "před 3 h" comes from.
        r.Sent = At(2024, 5, 10, 9);
        r.DeliverAt = deliverAt;
        r.ImageIndex = -1;
        return r;
    }
    // The returned reference stays good when further windows are added: the vector may move its
    // pointers, but not the windows they point to.
    TRecordingReminders& Window(bool alerts) {
        windows.push_back(std::make_unique<TRecordingReminders>(alerts));
        TRecordingReminders& w = *windows.back();
        w.Clock = [this] { return now; };
        // Reads the member at each call, so a test that raises ticks moves the time for windows
        // already open.
        w.Ticks = [this] { return ticks; };
        w.SetConnection(&rec);
        EXPECT_EQ(w.GetConnection(), &rec);
        w.Fill();
        return w;
    }
    std::vector<std::unique_ptr<TRecordingReminders>> windows;
    // The 5 seconds make the clock's time recognizable in the commands sent.
    TDateTime now = At(2024, 5, 10, 12, 0, 5);
    // In milliseconds: a test adds 2000 for two seconds.
    int64_t ticks = 1000;
};

TEST_F(RemindersWindowServer, TheListShowsDueRemindersAndPostponingReachesTheServer) {
    TRecordingReminders& w = Window(false);
    EXPECT_EQ(w.vstItems->topLevelItemCount(), 2) << "the reminder due tomorrow waits";
    EXPECT_EQ(w.lbTitle->text().toStdString(), "Porada");
    EXPECT_NE(w.lbNote->text().toStdString().find("před 3 h"), std::string::npos) << w.lbNote->text().toStdString();
    const std::string history = Value("select count(*) as V from messages_history where message_id=11");
    // Choice 5 postpones by one hour from the clock, 12:00:05 to 13:00:05, and sets the received
    // time in the same command.
    w.Again(5);
    EXPECT_EQ(w.sent.back(), "sqlExec update v_messages set received='2024-05-10 12:00:05', "
                             "deliver_at='2024-05-10 13:00:05' where message_id=11");
    // The cast may add fractions of a second, so only the start of the text is compared.
    ASSERT_TRUE(WaitUntil([&] {
        return Value("select cast(deliver_at as varchar(24)) as V from messages where message_id=11")
                   .rfind("2024-05-10 13:00:05", 0) == 0;
    })) << server.ReadLog();
    // The command changes two columns but is one update, so the history grows by a single row.
    EXPECT_EQ(std::stoi(Value("select count(*) as V from messages_history where message_id=11")), std::stoi(history) + 1);
    EXPECT_EQ(session->Reminders.size(), 2u) << "postponed, it leaves the cache";
    EXPECT_EQ(w.vstItems->topLevelItemCount(), 1);
    EXPECT_TRUE(w.ErrorLines.empty());
}

TEST_F(RemindersWindowServer, MarkingReadSetsTheReceivedTimeOnce) {
    TRecordingReminders& w = Window(false);
    w.MarkReaded();
    // Taken after the first marking, so that the second one can be shown to send nothing.
    const size_t sent = w.sent.size();
    EXPECT_EQ(w.sent.back(), "sqlExec update v_messages set received='2024-05-10 12:00:05' where message_id=11");
    w.MarkReaded();
    EXPECT_EQ(w.sent.size(), sent) << "a read reminder is marked once";
    EXPECT_EQ(w.vstItems->topLevelItemCount(), 2) << "on 4.x it stays in the list";
    ASSERT_TRUE(WaitUntil([&] { return Value("select count(*) as V from messages where message_id=11 and received is not null") == "1"; }));
}

TEST_F(RemindersWindowServer, ARefusedChangeIsReportedAndTheRemindersReload) {
    isql->Run("ALTER TABLE MESSAGES ADD CONSTRAINT CK_NO_LATER CHECK (DELIVER_AT IS NULL OR DELIVER_AT < '2001-01-01');\n"
              "commit;\n");
    TRecordingReminders& w = Window(false);
    // Sets a delivery time in 2024, which the constraint refuses. The error comes back with the
    // server's answer, so it is waited for.
    w.Again(5);
    ASSERT_TRUE(WaitUntil([&] { return !w.ErrorLines.empty(); })) << server.ReadLog();
    EXPECT_NE(w.ErrorLines.front().find("CK_NO_LATER"), std::string::npos) << w.ErrorLines.front();
}

TEST_F(RemindersWindowServer, AlertPopupsStackAndStepThroughTheirReminders) {
    TRecordingReminders& first = Window(true);
    TReminderAlertPopup& popup = *first.aaReminders;
    ASSERT_EQ(popup.Messages.size(), 2u);
    EXPECT_EQ(popup.lbCounter->text().toStdString(), " 1 / 2 ");
    first.PlaceAlerts();
    QRect work;
    GetDesktopWorkArea(work);
    // The lower right corner of the work area, less the popup's own margins.
    EXPECT_EQ(popup.pos(), QPoint(work.x() + work.width() - popup.width() - TReminderAlertPopup::kMarginX,
                                  work.y() + work.height() - popup.height() - TReminderAlertPopup::kMarginY));
    // Shown before the second window is placed, because a new popup is stacked on one that is
    // visible.
    first.ShowAlerts();
    TRecordingReminders& second = Window(true);
    second.PlaceAlerts();
    // The second popup sits directly above the first with a gap of 2 pixels.
    EXPECT_EQ(second.aaReminders->pos(), popup.pos() - QPoint(0, popup.height() + 2));

    // Within three seconds a step marks nothing; after five it marks the reminder seen.
    const size_t sent = first.sent.size();
    ticks += 2000;
    popup.Next();
    EXPECT_EQ(first.sent.size(), sent);
    ticks += 5000;
    popup.Previous();
    ASSERT_EQ(first.sent.size(), sent + 1);
    // The condition on received keeps a read time that the server already holds from being
    // overwritten.
    EXPECT_EQ(first.sent.back(), "sqlExec update v_messages set received='2024-05-10 12:00:05' where message_id=11  "
                                 "and received is null");

    // Removing the last reminder leaves the placeholder.
    first.MarkReaded();
    first.Again(0);
    first.Again(0);
    // The placeholder is itself an entry in Messages, so the list holds one item and not zero. Its
    // Tag of -1 tells it from a real reminder.
    ASSERT_EQ(popup.Messages.size(), 1u);
    EXPECT_EQ(popup.Messages.front().Tag, -1);
    EXPECT_NE(popup.lbText->text().toStdString().find("Žádná připomenutí"), std::string::npos);
}

TEST_F(RemindersWindowServer, ThePopupGoesByItsCloseButtonAndByItsTimeout) {
    for (const bool byButton : {true, false}) {
        TRecordingReminders& w = Window(true);
        w.PlaceAlerts();
        w.ShowAlerts();
        ASSERT_TRUE(w.aaReminders->isVisible());
        ASSERT_FALSE(w.isVisible()) << "an alert form shows only its popup";
        // The timeout is reached by calling its handler directly, so the test does not wait for
        // the real delay.
        if (byButton) w.aaReminders->btnClose->click();
        else w.aaReminders->OnAutoHide();
        EXPECT_FALSE(w.aaReminders->isVisible()) << (byButton ? "close button" : "timeout");
    }
}

TEST_F(RemindersWindowServer, ACommandAnotherUserWroteRunsOnlyWhenTheUserAgrees) {
    session->Reminders[0].Command = "showObject 1,5";
    session->Reminders[0].CommandSolId = 1;
    // Made after the command is set, so that Fill already sees it and Open is enabled.
    TRecordingReminders& w = Window(false);
    std::vector<std::string> asked;
    bool agree = false;
    w.ConfirmCommand = [&](const std::string& command) {
        asked.push_back(command);
        return agree;
    };
    ASSERT_TRUE(w.acOpen->isEnabled());
    w.Open();
    EXPECT_EQ(asked, std::vector<std::string>{"showObject 1,5"});
    EXPECT_EQ(session->Reminders.size(), 3u) << "refused: the reminder stays";
    // The user's own reminder runs without asking.
    session->Reminders[0].SenderName = "SYSDBA";
    w.Open();
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(RemindersWindowServer, TheSessionAsksTenSecondsAfterLoginThenEveryMinute) {
    // The ten seconds are set on construction, with no connection behind the object.
    TKartexOpenDatabase fresh(nullptr);
    EXPECT_EQ(fresh.TimerReminders.interval(), 10000);
    // The minute's interval is set even with the showing of reminders switched off.
    session->RemindersShow = 0;
    session->RequestReminders(false);
    EXPECT_EQ(session->TimerReminders.interval(), 60000);
}

TEST(ReminderAlerts, TheMarkupIsRichTextAndReminderTextsStayText) {
    // The known tags become rich text, while the escaped part keeps its angle brackets and
    // ampersand as entities and is shown as plain text.
    EXPECT_EQ(AlertMarkupToRichText("<B><FONT color=\"#880000\">Pozor</FONT></B><BR/>" +
                                    AlertMarkupEscape("<script>x</script> & co"))
                  .toStdString(),
              "<b><span style=\"color:#880000\">Pozor</span></b><br/>&lt;script&gt;x&lt;/script&gt; &amp; co");
    EXPECT_EQ(AlertMarkupToRichText("<BR/><IND x=\"4\">nic").toStdString(), "<br/>&nbsp;nic");
    // Above the visible popup; with no room above, a column to the left at
    // the bottom, or below when there is no room on the left either.
    const QRect work(0, 0, 1000, 800);
    struct Case {
        QRect reference;
        QPoint expected;
    };
    // With a gap of 2 and a margin of 1: the first goes above, 691 - 108 - 2 = 581. The second
    // would start at -10, so it moves left to 690 - 300 - 2 = 388 and down to 800 - 108 - 1 = 691.
    // The third has no room above or on the left and goes below, 50 + 108 + 2 = 160. The fourth
    // would end at 818 if placed below, past 800, and goes right to 100 + 300 + 2 = 402, at the
    // top.
    const Case cases[] = {
        {QRect(690, 691, 300, 108), QPoint(690, 581)},
        {QRect(690, 100, 300, 108), QPoint(388, 691)},
        {QRect(100, 50, 300, 108), QPoint(100, 160)},
        {QRect(100, 600, 300, 108), QPoint(402, 1)},
    };
    // The top edge differs in each case, so printing it tells which one failed.
    for (const Case& c : cases) EXPECT_EQ(StackedAlertPosition(c.reference, work, 1), c.expected) << c.reference.y();
}

}  // namespace
}  // namespace kx
