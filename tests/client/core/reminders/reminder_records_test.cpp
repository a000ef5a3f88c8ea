// The reminders manager's reading of message rows and history rows, and how
// a message stands to the logged-in user.
#include <gtest/gtest.h>

#include <string>

#include "client/core/reminders/reminder_manager_texts.h"
#include "client/core/reminders/reminder_records.h"
#include "client/core/reminders/reminder_times.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/date_time.h"

namespace kx::test {
namespace {

using reminders4::DescribeHistory;
using reminders4::GetReminderFlags;
using reminders4::ReadReminderHistoryRow;
using reminders4::TReminderHistoryData;

// Turns literal XML into message and history records, then checks the flags and texts derived from
// them. RowOf hands one node to the row reader, and the node's place in the document counts,
// because the group is taken from its parent. Flags belong to one message, one user and one
// moment; the column texts take them as an argument, so they have to be computed again once a name
// or a time changes. The current time is passed in as a fixed value.
TReminderData RowOf(const std::string& xml, const char* path = nullptr) {
    XmlDocument doc = XmlDocument::LoadMemory(xml);
    XmlNode row = path ? doc.root().selectOne(path) : doc.root();
    TReminderData r;
    reminders4::ReadReminderRow(row, r);  // qualified: the session has one of that name
    return r;
}

TEST(ReminderRecordsRows, ColumnsAndGroups) {
    const TReminderData next = RowOf(
        "<REMINDERS><NEXT><R><MESSAGE_ID>7</MESSAGE_ID><PRIORITY></PRIORITY><CMD_SOL_ID>x</CMD_SOL_ID>"
        "<ICON_ID>12</ICON_ID><CMD_OBJECT_ID>5</CMD_OBJECT_ID><USER_NAME_FROM>anna</USER_NAME_FROM>"
        "<DELIVER_AT>2024-03-01 10:30:00</DELIVER_AT><BODY>" + EncodeBase64("Zavolat") + "</BODY></R></NEXT></REMINDERS>",
        "NEXT/R");
    // The group comes from the parent element: 1 under NEXT, 0 under CURRENT, and -1 for a row
    // that is itself the root.
    EXPECT_EQ(next.ParentPosition, 1);
    EXPECT_EQ(next.Key, (TRPL_KEY{0, 7}));
    // An empty priority becomes 3 and an unreadable CMD_SOL_ID becomes -1; neither raises.
    EXPECT_EQ(next.Priority, 3);
    EXPECT_EQ(next.CommandSolId, -1);
    EXPECT_EQ(next.IconKey, (TRPL_KEY{0, 12}));
    EXPECT_EQ(next.CommandObjectId, 0) << "only the session keeps the command's object";
    EXPECT_EQ(next.SenderName, "anna");
    EXPECT_EQ(next.Body, "Zavolat");
    EXPECT_DOUBLE_EQ(next.DeliverAt, EncodeDate(2024, 3, 1) + EncodeTime(10, 30, 0, 0));

    // The sender column holds either a name or a key: "anna" stays a name, "2,41" becomes the key
    // {2, 41}, and a bare "41" gets 0 as its database part.
    const TReminderData root = RowOf("<R><USER_NAME_FROM>2,41</USER_NAME_FROM><CMD_SOL_ID>70000</CMD_SOL_ID></R>");
    EXPECT_EQ(root.ParentPosition, -1);
    EXPECT_EQ(root.SenderKey, (TRPL_KEY{2, 41})) << "a 3.x sender names the object";
    // 70000 exceeds 16 bits and wraps to 70000 - 65536 = 4464.
    EXPECT_EQ(root.CommandSolId, static_cast<int16_t>(70000)) << "kept in 16 bits";
    EXPECT_EQ(RowOf("<R><USER_NAME_FROM>41</USER_NAME_FROM></R>").SenderKey, (TRPL_KEY{0, 41}));
    EXPECT_EQ(RowOf("<CURRENT><R/></CURRENT>", "R").ParentPosition, 0);
}

TEST(ReminderRecordsRows, HistoryRows) {
    // The body is base64 over windows-1250 bytes, so the reader has to convert it to UTF-8 as well
    // as decode it. OTHER is a column the record does not know, and it must do no harm.
    XmlDocument doc = XmlDocument::LoadMemory(
        "<R><MHID>3</MHID><OP>2</OP><MESSAGE_ID>7</MESSAGE_ID><LAST_UPDATE_UN>petr</LAST_UPDATE_UN>"
        "<SUBJECT>S</SUBJECT><BODY>" + EncodeBase64(Utf8ToCp1250("tělo")) + "</BODY><ICON_ID>x</ICON_ID>"
        "<RECEIVED>2024-01-02</RECEIVED><OTHER>1</OTHER></R>");
    TReminderHistoryData h;
    // A leftover description shows that reading clears it, which matters when a record is reused.
    h.Description = "old";
    ReadReminderHistoryRow(doc.root(), h);
    EXPECT_EQ(h.HistoryId, 3);
    EXPECT_EQ(h.Operation, 2);
    EXPECT_EQ(h.MessageId, 7);
    EXPECT_EQ(h.ChangedBy, "petr");
    EXPECT_EQ(h.Subject, "S");
    EXPECT_EQ(h.Body, "tělo");
    // An icon that is no number reads as 0 here, not as -1.
    EXPECT_EQ(h.IconId, 0);
    EXPECT_DOUBLE_EQ(h.Received, EncodeDate(2024, 1, 2));
    EXPECT_EQ(h.Description, "");
}

TEST(ReminderRecordsRows, HistoryDescriptionsNameWhatChanged) {
    std::vector<TReminderHistoryData> rows(4);
    rows[0].Subject = "Starý";
    rows[1].Subject = "X";
    rows[2].Subject = "X";
    rows[2].DeliverAt = EncodeDate(2024, 5, 11) + EncodeTime(9, 0, 0, 0);
    rows[3] = rows[2];
    rows[3].Operation = 2;
    rows[3].Command = "system.show";
    // Each row is compared with the one before it, so the first has nothing to tell. Row 3 also
    // differs in its command, but operation 2 reports only the deletion.
    DescribeHistory(rows);
    EXPECT_EQ(rows[0].Description, "");
    EXPECT_EQ(rows[1].Description, "změna předmětu X.");
    EXPECT_EQ(rows[2].Description, "změna doručit " + ReminderTimeText(rows[2].DeliverAt) + ".");
    EXPECT_EQ(rows[3].Description, "smazáno.");
    rows[2].Body = "b";
    rows[2].IconId = 4;
    // Describing the same rows again must replace the old texts, not append to them. Several
    // changes are joined by a comma and a line break in a fixed order, here body, delivery and
    // icon, with one full stop at the end.
    DescribeHistory(rows);
    EXPECT_EQ(rows[2].Description, "změna zprávy b,\r\nzměna doručit " + ReminderTimeText(rows[2].DeliverAt) +
                                       ",\r\nzměna ikony.");
}

TEST(ReminderRecordsFlags, KindAndState) {
    const TDateTime now = EncodeDate(2024, 5, 10) + EncodeTime(12, 0, 0, 0);
    struct Case {
        const char *from, *to, *user;
        TDateTime deliver, received;
        int flags;
    };
    // The low bits give the relation: 4 for the sender, 2 for the recipient, and 7 when sender and
    // recipient are the same, even if the user is neither. On top of that, 8 means received once
    // with the delivery still ahead, and 16 means due. In the last case the message was received a
    // day ago and its delivery came half a day ago, so it is due again. Neither 8 nor 16 means
    // read.
    const Case cases[] = {
        {"anna", "anna", "petr", 0, 0, 7 | 16},
        {"petr", "jan", "petr", 0, 0, 4 | 16},
        {"petr", "jan", "jan", 0, 0, 2 | 16},
        // Equal delivery and received times: read, also before they come.
        {"petr", "jan", "jan", now + 1, now + 1, 2},
        // A received time and no delivery time: read.
        {"petr", "jan", "jan", 0, now - 1, 2},
        {"petr", "jan", "jan", now + 0.5, now - 1, 2 | 8},
        {"petr", "jan", "jan", now - 0.5, now - 1, 2 | 16},
    };
    for (const Case& c : cases) {
        TReminderData r;
        r.SenderName = c.from;
        r.RecipientName = c.to;
        r.DeliverAt = c.deliver;
        r.Received = c.received;
        EXPECT_EQ(GetReminderFlags(&r, c.user, now), c.flags) << c.from << "->" << c.to << " as " << c.user;
    }
    // A missing message has no flags, so callers may pass a null pointer.
    EXPECT_EQ(GetReminderFlags(nullptr, "petr", now), 0);
}

TEST(ReminderRecordsManagerTexts, ColumnsByHowTheMessageStandsToTheUser) {
    const TDateTime now = EncodeDate(2024, 5, 10) + EncodeTime(12, 0, 0, 0);
    TReminderData m;
    m.SenderName = "anna";
    m.RecipientName = "petr";
    m.Subject = "Porada";
    m.Priority = 2;
    // The same message seen from both ends: petr receives it, so column 0 names the sender, while
    // anna sent it and sees the recipient.
    const auto petr = GetReminderFlags(&m, "petr", now), anna = GetReminderFlags(&m, "anna", now);
    EXPECT_EQ(reminders4::ManagerColumnText(m, petr, 0), "od anna");
    EXPECT_EQ(reminders4::ManagerColumnText(m, petr, 9), "příchozí");
    EXPECT_EQ(reminders4::ManagerColumnText(m, anna, 0), "pro petr");
    EXPECT_EQ(reminders4::ManagerColumnText(m, anna, 9), "odeslaná");
    // With no delivery time the text says at once, and a missing sent time is spelled out instead
    // of left blank.
    EXPECT_EQ(reminders4::ManagerColumnText(m, petr, 2), "doručit neprodleně, odesláno <nevyplněno>");
    EXPECT_EQ(reminders4::ManagerColumnText(m, petr, 8), "2");
    EXPECT_EQ(reminders4::ReceiveInfoText(m, petr), "Zpráva bude doručena neprodleně.");
    // A delivery time one day ahead changes the wording from a delivery to a reminder, so the
    // flags are taken again.
    m.DeliverAt = now + 1;
    const auto waiting = GetReminderFlags(&m, "petr", now);
    EXPECT_EQ(reminders4::ManagerColumnText(m, waiting, 2), "připomenout " + ReminderTimeText(m.DeliverAt));
    EXPECT_EQ(reminders4::ManagerColumnText(m, waiting, 7), "");
    // Sender and recipient are now the same, which makes the message a reminder. The expected text
    // ends in a space with no name after it.
    m.RecipientName = "anna";
    EXPECT_EQ(reminders4::ManagerColumnText(m, GetReminderFlags(&m, "petr", now), 0), "připomenutí ");
    TReminderData later = m;
    later.Sent = now;
    // Column 5 orders by the sent time, where an unset time is 0 and sorts first. The subjects in
    // column 1 are equal, so that comparison gives 0.
    EXPECT_LT(reminders4::CompareManagerRows(m, waiting, later, waiting, 5), 0);
    EXPECT_EQ(reminders4::CompareManagerRows(m, waiting, later, waiting, 1), 0);
}

}  // namespace
}  // namespace kx::test
