// The reminders manager against the real KxSrv4 on a 4.x database whose
// MESSAGES rows isql-fb writes: the list by how each message stands to the
// user, the history the server's triggers keep, deleting, and a change the
// server refuses.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "client/core/reminders/reminder_times.h"
#include "client/core/session/open_databases.h"
#include "client/ui/reminders/reminders_manager.h"
#include "client/ui/solution_session.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs the reminders manager window against a started server and checks each action twice: by the
// command text the window sends and by what the database then holds. The recording subclass notes
// a command and passes it on to the real SendCommand, so the server still carries it out. Message
// 1 comes to SYSDBA from anna and is unread; message 2 goes from SYSDBA to anna. A test calls Load
// first, because the rows exist only once the answer is in, then Focus to choose the message that
// the buttons act on.
class TRecordingReminders4 : public TfrmReminders4 {
public:
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        // Noted before the base call, so the line is there even if sending fails. "getReminders"
        // with "list" is kept as "getReminders list"; the id is left out.
        sent.push_back(command + " " + params);
        return TfrmReminders4::SendCommand(command, params, id);
    }
    std::vector<std::string> sent;
};

class RemindersManagerServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        // A fatal failure inside Start returns only from Start. Without this wrapper SetUp would
        // go on with a session that did not come up.
        ASSERT_NO_FATAL_FAILURE(Start(
            "INSERT INTO MESSAGES (MESSAGE_ID, SUBJECT, USER_NAME_FROM, USER_NAME_TO, SENT, PRIORITY) "
            "VALUES (1, 'Porada', 'anna', 'SYSDBA', '2024-05-01 10:00:00', 2);\n"
            "INSERT INTO MESSAGES (MESSAGE_ID, SUBJECT, USER_NAME_FROM, USER_NAME_TO, SENT, RECEIVED) "
            "VALUES (2, 'Faktura', 'SYSDBA', 'anna', '2024-05-02 10:00:00', '2024-05-02 11:00:00');\n"));
        window = std::make_unique<TRecordingReminders4>();
        window->SetConnection(&rec);
        ASSERT_EQ(window->GetConnection(), &rec);
    }
    // The window is connected to rec, so it goes while the session still stands.
    void TearDown() override { window.reset(); }

    // ApplyCommand only sends the request; the rows come with the answer, so the list is polled
    // until it holds exactly the given number.
    void Load(int rows) {
        window->ApplyCommand();
        ASSERT_TRUE(WaitUntil([&] { return window->vstItems->topLevelItemCount() == rows; })) << server.ReadLog();
    }
    // Finds the row by message id, since its position depends on the list's order. The item
    // belongs to the tree, so it is looked up again after a reload instead of being kept. An id
    // that is not listed gives null.
    QTreeWidgetItem* Row(int messageId) {
        for (int i = 0; i < window->vstItems->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = window->vstItems->topLevelItem(i);
            if (window->RecordOf(item).Key.ID == messageId) return item;
        }
        return nullptr;
    }
    void Focus(int messageId) {
        window->vstItems->clearSelection();
        window->vstItems->setCurrentItem(Row(messageId));
    }
    std::unique_ptr<TRecordingReminders4> window;
};

TEST_F(RemindersManagerServer, ListsMessagesByHowTheyStandToTheUser) {
    Load(2);
    EXPECT_EQ(window->sent.front(), "getReminders list");
    QTreeWidgetItem* incoming = Row(1);
    QTreeWidgetItem* sent = Row(2);
    // Stops here if a row is missing, before the pointers are used.
    ASSERT_TRUE(incoming && sent);
    // Column 0 names the other side, "od" for a sender and "pro" for a recipient, and column 9 the
    // direction. Both follow from comparing the message's two users with SYSDBA.
    EXPECT_EQ(incoming->text(0).toStdString(), "od anna");
    EXPECT_EQ(incoming->text(9).toStdString(), "příchozí");
    EXPECT_EQ(sent->text(0).toStdString(), "pro anna");
    EXPECT_EQ(sent->text(9).toStdString(), "odeslaná");
    EXPECT_TRUE(incoming->font(0).bold()) << "unread and due";
    Focus(1);
    EXPECT_FALSE(window->edSubject->isEnabled()) << "an incoming message is not the user's to change";
    EXPECT_TRUE(window->btnMarkReaded->isEnabled());
    Focus(2);
    EXPECT_TRUE(window->edSubject->isEnabled());
    EXPECT_FALSE(window->btnMarkReaded->isEnabled()) << "a sent message is read by its recipient";
}

TEST_F(RemindersManagerServer, HistoryNamesEachChange) {
    isql->Run("UPDATE MESSAGES SET SUBJECT = 'X' WHERE MESSAGE_ID = 1;\n"
              "UPDATE MESSAGES SET DELIVER_AT = '2024-06-01 08:30:00' WHERE MESSAGE_ID = 1;\ncommit;\n");
    Load(2);
    Focus(1);
    window->pgDetail->setCurrentWidget(window->vstHistory);
    // Three rows: one for the insert in SetUp and one for each of the two updates.
    ASSERT_TRUE(WaitUntil([&] { return window->vstHistory->topLevelItemCount() == 3; })) << server.ReadLog();
    EXPECT_EQ(window->sent.back(), "sqlSelect select * from v_messages_history where message_id=1 order by MHID");
    EXPECT_EQ(window->vstHistory->topLevelItem(0)->text(2).toStdString(), "");
    EXPECT_EQ(window->vstHistory->topLevelItem(1)->text(2).toStdString(), "změna předmětu X.");
    // The expected time goes through ReminderTimeText as well, so the check does not depend on the
    // date format in use.
    EXPECT_EQ(window->vstHistory->topLevelItem(2)->text(2).toStdString(),
              "změna doručit " + ReminderTimeText(EncodeDate(2024, 6, 1) + EncodeTime(8, 30, 0, 0)) + ".");
}

TEST_F(RemindersManagerServer, MarkingReadAndRemovingReachTheServer) {
    Load(2);
    Focus(1);
    window->MarkReaded();
    // Only the start is compared, because the rest holds the current time.
    EXPECT_EQ(window->sent.back().rfind("sqlExec update v_messages set received='", 0), 0u) << window->sent.back();
    ASSERT_TRUE(WaitUntil([&] { return Value("select count(*) as V from messages where message_id=1 and received is not null") == "1"; }));
    EXPECT_FALSE(Row(1)->font(0).bold()) << "read now";
    Focus(2);
    window->Remove();
    EXPECT_EQ(window->sent.back(), "sqlExec delete from v_messages where message_id=2");
    // The row is gone from the window at once; the database is polled for the deletion only
    // afterwards.
    EXPECT_EQ(Row(2), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Value("select count(*) as V from messages where message_id=2") == "0"; }));
}

TEST_F(RemindersManagerServer, ObnovitIsOfferedOnceTheAnswersAreInAndPrectenoSendsByEveryInput) {
    Load(2);
    ASSERT_TRUE(WaitUntil([&] { return window->btnRefresh->isEnabled(); })) << "no answer is pending";
    // The prefix ends before the value, so it counts marking read and marking unread alike.
    const auto reads = [&] {
        return std::count_if(window->sent.begin(), window->sent.end(), [](const std::string& line) {
            return line.rfind("sqlExec update v_messages set received", 0) == 0;
        });
    };
    Focus(1);
    // As the accessibility interface presses it: a toggle without a click.
    window->btnMarkReaded->toggle();
    EXPECT_EQ(reads(), 1);
    ASSERT_TRUE(WaitUntil([&] { return Value("select count(*) as V from messages where message_id=1 and received is not null") == "1"; }));
    EXPECT_TRUE(window->btnMarkReaded->isChecked()) << "read now";
    // As a mouse clicks it: once more, and unread again.
    window->btnMarkReaded->click();
    EXPECT_EQ(reads(), 2);
    ASSERT_TRUE(WaitUntil([&] { return Value("select count(*) as V from messages where message_id=1 and received is null") == "1"; }));
    EXPECT_FALSE(window->btnMarkReaded->isChecked());
    const size_t before = window->sent.size();
    // The button is disabled while an answer is pending, and click() on a disabled button does
    // nothing.
    ASSERT_TRUE(WaitUntil([&] { return window->btnRefresh->isEnabled(); }));
    window->btnRefresh->click();
    EXPECT_EQ(window->sent.size(), before + 1);
    EXPECT_EQ(window->sent.back(), "getReminders list");
}

TEST_F(RemindersManagerServer, ARefusedChangeIsReportedAndTheListReloaded) {
    // The existing rows have no DELIVER_AT and so satisfy the constraint. Marking read does not
    // touch that column and still succeeds; only postponing is refused.
    isql->Run("ALTER TABLE MESSAGES ADD CONSTRAINT CK_NO_LATER CHECK (DELIVER_AT IS NULL OR DELIVER_AT < '2001-01-01');\n"
              "commit;\n");
    Load(2);
    Focus(2);  // read: it may be postponed, but it is no incoming message
    Focus(1);
    window->MarkReaded();
    ASSERT_TRUE(WaitUntil([&] { return !window->btnAgain->isEnabled() || Row(1); }));
    Load(2);
    Focus(1);
    ASSERT_TRUE(window->btnAgain->isEnabled()) << "read messages may be postponed";
    // The list was already requested by Load, so only commands sent after this point count as the
    // reload.
    const size_t before = window->sent.size();
    window->Again();
    ASSERT_TRUE(WaitUntil([&] { return !window->ErrorLines.empty(); })) << server.ReadLog();
    EXPECT_NE(window->ErrorLines.front().find("CK_NO_LATER"), std::string::npos) << window->ErrorLines.front();
    ASSERT_TRUE(WaitUntil([&] {
        for (size_t i = before; i < window->sent.size(); ++i)
            if (window->sent[i] == "getReminders list") return true;
        return false;
    }));
    // Row(1) is tested first because the row can be missing while the list is being refilled.
    // DeliverAt 0 stands for the empty column in the database.
    ASSERT_TRUE(WaitUntil([&] { return Row(1) && window->RecordOf(Row(1)).DeliverAt == 0; }))
        << "the list shows again what the server holds";
}

}  // namespace
}  // namespace kx
