// The reminder dialog offscreen: what it shows of the record, what it fills
// in by itself until the user takes a field over, and what it stores.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <string>

#include "client/core/options/kartex_conf.h"
#include "client/ui/reminders/reminder_dialog.h"
#include "common/text/date_time.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "support/qt/modal_driver.h"

namespace kx::test {
namespace {

TDateTime At(int y, int m, int d, int h = 0, int n = 0) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }

TReminderData Record() {
    TReminderData r;
    r.Subject = "Porada";
    r.RecipientName = "anna";
    r.SenderName = "anna";
    return r;
}

// A change of the remind day as the user makes it in the calendar.
void UserPicksRemindDay(TfrmReminder& d, int y, int m, int day) {
    d.dtpRemind->CalendarDropDown();
    d.dtpRemind->DateTimeChangeReport(true, y, m, day, 0, 0, 0, 0);
    d.dtpRemind->CalendarCloseUp();
}

TEST(ReminderDialog, LongSubjectsAreCutAndSemicolonsBecomeCommas) {
    for (const auto& [length, shown] : {std::pair{60, 60}, std::pair{61, 60}}) {
        TfrmReminder d(4, false);
        TReminderData r = Record();
        r.Subject = std::string(length, 'x');
        d.Fill(r);
        const QString text = d.edSubject->text();
        EXPECT_EQ(text.size(), shown);
        EXPECT_EQ(text.endsWith("..."), length > 60);
    }
    TfrmReminder d(4, false);
    TReminderData r = Record();
    d.Fill(r);
    d.edUsers->setText("anna; petr;jan");
    d.Store(r);
    EXPECT_EQ(r.RecipientName, "anna, petr,jan");
}

// The options write the month as mm, the minutes as nn (FormatDateTime's
// syntax); the pickers show them so.
TEST(ReminderDialog, ThePickersShowTheOptionsDateAndTimeFormats) {
    TKartexConf& conf = KartexConf();
    const std::string date = conf.DateFormat, time = conf.TimeFormat;
    conf.DateFormat = "dd.mm.yyyy";
    conf.TimeFormat = "hh:nn";
    {
        TfrmReminder d(4, false);
        TReminderData r = Record();
        r.Sent = At(2024, 3, 7, 13, 5);
        d.Fill(r);
        EXPECT_EQ(d.dtpTime->text().toStdString(), "07.03.2024 13:05");
    }
    conf.DateFormat = date;
    conf.TimeFormat = time;
}

TEST(ReminderDialog, ANewReminderFillsTheRemindDayAndTheBodyUntilTakenOver) {
    TfrmReminder d(4, false);
    TReminderData r = Record();
    d.Fill(r);
    EXPECT_FALSE(d.sbOK->isEnabled()) << "no remind day yet";
    d.dtpTime->SetDateTime(At(2024, 5, 10, 14, 30));
    d.dtpTime->OnChange(d.dtpTime);
    EXPECT_DOUBLE_EQ(d.dtpRemind->DateTime(), At(2024, 5, 10));
    const std::string body = d.mBody->toPlainText().toStdString();
    EXPECT_EQ(body.rfind("Připomenutí na: ", 0), 0u) << body;
    EXPECT_TRUE(d.sbOK->isEnabled());
    // Other recipients: the body names the given ones.
    d.edUsers->setText("petr");
    EXPECT_TRUE(d.mBody->toPlainText().endsWith(" (anna)")) << d.mBody->toPlainText().toStdString();
    // The user picks another day: the time no longer moves it.
    UserPicksRemindDay(d, 2024, 5, 20);
    EXPECT_FALSE(d.RemindAutoFill());
    d.dtpTime->SetDateTime(At(2024, 6, 1, 8, 0));
    d.dtpTime->OnChange(d.dtpTime);
    EXPECT_DOUBLE_EQ(d.dtpRemind->DateTime(), At(2024, 5, 20));
    d.Store(r);
    EXPECT_DOUBLE_EQ(r.DeliverAt, At(2024, 5, 20)) << "on 4.x the remind day is the delivery time";
    EXPECT_DOUBLE_EQ(r.Sent, At(2024, 6, 1, 8, 0));
    EXPECT_EQ(r.ReadOver, 2);
    EXPECT_EQ(r.ImageIndex, -1);
}

TEST(ReminderDialog, EditingKeepsTheBodyAndTheRemindDay) {
    TfrmReminder d(3, true);
    TReminderData r = Record();
    r.Body = "vlastní";
    r.Sent = At(2024, 5, 10, 14, 30);
    r.Received = At(2024, 5, 12);
    d.Fill(r);
    d.dtpTime->SetDateTime(At(2024, 7, 1, 9, 0));
    d.dtpTime->OnChange(d.dtpTime);
    EXPECT_EQ(d.mBody->toPlainText(), "vlastní");
    EXPECT_DOUBLE_EQ(d.dtpRemind->DateTime(), At(2024, 5, 12));
    d.Store(r);
    EXPECT_DOUBLE_EQ(r.Received, At(2024, 5, 12)) << "on 3.x the remind day is the received time";
    EXPECT_EQ(r.ReadOver, 0);
}

TEST(ReminderDialog, CancelLeavesTheRecordAndTheOpenDialogIsKnown) {
    TReminderData r = Record();
    bool seen = false;
    OnModal([&seen](QWidget*) {
        seen = OpenReminderDialog() != nullptr;
        ClickOnModal("sbCancel");
    });
    EXPECT_FALSE(ExecuteReminderDialog(4, r));
    EXPECT_TRUE(seen);
    EXPECT_EQ(OpenReminderDialog(), nullptr);
    EXPECT_EQ(r.Subject, "Porada");
    EXPECT_DOUBLE_EQ(r.DeliverAt, 0);
}

}  // namespace
}  // namespace kx::test
