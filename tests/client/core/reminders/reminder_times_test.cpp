// Postponement intervals, due notes and the statements of the reminders
// windows, with the clock given.
#include <gtest/gtest.h>

#include <string>

#include "client/core/reminders/reminder_statements.h"
#include "client/core/reminders/reminder_times.h"
#include "common/text/date_time.h"

namespace kx::test {
namespace {

// Checks the date arithmetic and the SQL texts behind the reminder windows, with the current time
// passed in so that results are exact. An interval index and a moment give a postponed time; a
// message and a moment give a note, made of a key and numbers, which is then turned into display
// text. The statements are only compared as strings, and nothing here runs them.
TDateTime At(int y, int m, int d, int h = 0, int n = 0) { return EncodeDate(y, m, d) + EncodeTime(h, n, 0, 0); }

TEST(ReminderTimesPostpone, IntervalsFromNowAndFromMidnight) {
    struct Case {
        int index;
        TDateTime now, expected;
    };
    // Low indexes add to the current time: index 0 turns 23:58 into 0:03 the next day. From 11 on
    // the time of day is dropped, so 23:30 gives the coming midnight. Month and year steps stop at
    // the last day of the target month: 31 January becomes 29 February in 2024 and 28 February in
    // 2023. An index outside the list gives 0.
    const Case cases[] = {
        {0, At(2024, 5, 10, 23, 58), At(2024, 5, 11, 0, 3)},
        {5, At(2024, 5, 10, 12, 0), At(2024, 5, 10, 13, 0)},
        {10, At(2024, 5, 10, 12, 0), At(2024, 5, 11, 0, 0)},
        {11, At(2024, 5, 10, 23, 30), At(2024, 5, 11)},
        {16, At(2024, 5, 10, 8, 0), At(2024, 5, 24)},
        {17, At(2024, 1, 31, 9, 0), At(2024, 2, 29)},
        {17, At(2023, 1, 31, 9, 0), At(2023, 2, 28)},
        {17, At(2024, 12, 15, 9, 0), At(2025, 1, 15)},
        {18, At(2024, 2, 29, 9, 0), At(2025, 2, 28)},
        {19, At(2024, 2, 29, 9, 0), 0},
        {-1, At(2024, 2, 29, 9, 0), 0},
    };
    // Times are fractions of a day, so sums can differ in the last digits; 1e-9 of a day is below
    // a tenth of a millisecond.
    for (const Case& c : cases) EXPECT_NEAR(PostponedTime(c.index, c.now), c.expected, 1e-9) << "index " << c.index;
}

TEST(ReminderTimesDueNote, SinceDeliveryOrRelativeToSent) {
    const TDateTime now = At(2024, 5, 10, 12, 0);
    struct Case {
        TDateTime deliver, sent;
        const char* key;
        std::vector<int64_t> numbers;
    };
    // The delivery time wins over the sent time when both are set. Days are counted by the
    // calendar: 12 May 8:00 is only 44 hours ahead of noon on 10 May but counts as 2. Within the
    // same day hours come with the remaining minutes, and exact midnight counts as a date without
    // a time, which gives RM_TODAY. With neither time set the note is empty.
    const Case cases[] = {
        {0, At(2024, 5, 7, 9, 0), "RM_DDURATION_DAYS", {3}},
        {0, At(2024, 5, 10, 14, 30), "RM_DURATION_HRS", {2, 30}},
        {0, At(2024, 5, 10, 12, 20), "RM_DURATION_MIN", {20}},
        {0, At(2024, 5, 10, 9, 45), "RM_DDURATION_HRS", {2, 15}},
        {0, At(2024, 5, 12, 8, 0), "RM_DURATION_DAYS", {2}},
        {0, At(2024, 5, 10), "RM_TODAY", {}},
        {At(2024, 5, 8, 10, 0), At(2024, 5, 1), "RM_DDURATION_DAYS", {2}},
        {At(2024, 5, 10, 11, 50), 0, "RM_DDURATION_MIN", {10}},
        {At(2024, 5, 10), 0, "RM_TODAY", {}},
        {0, 0, "", {}},
    };
    for (const Case& c : cases) {
        TReminderData r;
        r.DeliverAt = c.deliver;
        r.Sent = c.sent;
        const TReminderDueNote note = ReminderDueNote(r, now);
        EXPECT_EQ(note.Key, c.key);
        EXPECT_EQ(note.Numbers, c.numbers) << c.key;
    }
    // Being overdue is read from the key, so a message for today does not count as overdue.
    EXPECT_TRUE((TReminderDueNote{"RM_DDURATION_MIN", {1}}).Overdue());
    EXPECT_FALSE((TReminderDueNote{"RM_TODAY", {}}).Overdue());
    EXPECT_EQ(DueNoteText({"RM_DURATION_HRS", {2, 30}}), "za 2 h 30 min");
    EXPECT_EQ(DueNoteText({}), "");
}

TEST(ReminderTimesStatements, ExactTexts) {
    // The extra five seconds show that seconds reach the statement.
    const TDateTime now = At(2024, 5, 10, 12, 0) + EncodeTime(0, 0, 5, 0);
    // With 4 the row is found by message_id alone and both times are written. With 3 both key
    // parts are needed, and the new time goes into received. A midnight value is written as a bare
    // date.
    EXPECT_EQ(reminder_sql::Postpone(4, {0, 9}, now, At(2024, 5, 10, 13, 0)),
              "update v_messages set received='2024-05-10 12:00:05', deliver_at='2024-05-10 13:00:00' where message_id=9");
    EXPECT_EQ(reminder_sql::Postpone(3, {2, 9}, now, At(2024, 5, 11)),
              "update messages set received='2024-05-11' where rpl_guid_db=2 and rpl_guid_id=9");
    EXPECT_EQ(reminder_sql::MarkRead(4, {0, 9}, now), "update v_messages set received='2024-05-10 12:00:05' where message_id=9");
    // With 3, marking a message read deletes its row instead of stamping it.
    EXPECT_EQ(reminder_sql::MarkRead(3, {2, 9}, now), "delete from messages where rpl_guid_db=2 and rpl_guid_id=9");
    // With true, a received time that is already set is kept. The double space here and the
    // trailing space in the next text are part of the exact statement.
    EXPECT_EQ(reminder_sql::MarkShown(9, now, true),
              "update v_messages set received='2024-05-10 12:00:05' where message_id=9  and received is null");
    EXPECT_EQ(reminder_sql::MarkShown(9, now, false), "update v_messages set received='2024-05-10 12:00:05' where message_id=9 ");
    // The manager clears received where the reminder window's postponement stamps it with the
    // current time.
    EXPECT_EQ(reminder_sql::ManagerPostpone(9, At(2024, 5, 11)),
              "update v_messages set received=null, deliver_at='2024-05-11' where message_id=9");
    EXPECT_EQ(reminder_sql::ManagerMarkUnread(9), "update v_messages set received=null where message_id=9");
    EXPECT_EQ(reminder_sql::ManagerRemove(9), "delete from v_messages where message_id=9");
    EXPECT_EQ(reminder_sql::HistoryQuery(9), "select * from v_messages_history where message_id=9 order by MHID");
}

}  // namespace
}  // namespace kx::test
