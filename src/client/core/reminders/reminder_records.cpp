/*
 * Reads the XML rows of messages and of their history, works out what a history row changed, and
 * classifies a message against a user and the current time. History takes two steps: the rows are
 * read one by one, then described together, which needs them in MHID order because a row is
 * compared with the one before it. The flags are computed from an already filled record.
 */
#include "client/core/reminders/reminder_records.h"

#include "client/core/records/record_readers.h"
#include "client/core/reminders/reminder_times.h"
#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"

namespace kx::reminders4 {

void ReadReminderRow(const XmlNode& row, TReminderData& reminder) {
    ReadReminderColumns(row, reminder, TReminderRowReader::Manager);
}

void ReadReminderHistoryRow(const XmlNode& row, TReminderHistoryData& h) {
    // Resetting first means a column absent from the row stays 0 or empty, even when the caller
    // reuses a record.
    h = TReminderHistoryData();
    for (XmlNode c = row.child(); c; c = c.nextSibling()) {
        if (!c.isElement()) continue;
        const std::string n = c.name();
        const std::string t = c.text();
        const auto number = [&t] { return static_cast<int32_t>(ColumnNumber(TrimWhiteSpaceView(t))); };
        if (n == "MHID") h.HistoryId = number();
        else if (n == "OP") h.Operation = number();
        else if (n == "MESSAGE_ID") h.MessageId = number();
        else if (n == "LAST_UPDATE") h.LastUpdate = ColumnDateTime(t);
        else if (n == "LAST_UPDATE_UN") h.ChangedBy = t;
        else if (n == "SUBJECT") h.Subject = t;
        else if (n == "USER_NAME_FROM") h.Sender = t;
        else if (n == "USER_NAME_TO") h.Recipients = t;
        else if (n == "SENT") h.Sent = ColumnDateTime(t);
        else if (n == "BODY") {
            std::string body;
            // A body that does not decode is kept as its raw text instead of being lost.
            h.Body = TryDecodeCp1250Base64(TrimWhiteSpaceView(t), body) ? body : t;
        } else if (n == "RECEIVED") h.Received = ColumnDateTime(t);
        else if (n == "DELIVER_AT") h.DeliverAt = ColumnDateTime(t);
        else if (n == "CMD_SOL_ID") h.CommandSolId = number();
        else if (n == "CMD_OBJECT_ID") h.CommandObjectId = number();
        else if (n == "CMD") h.Command = t;
        else if (n == "ICON_ID") h.IconId = number();
    }
}

void DescribeHistory(std::vector<TReminderHistoryData>& rows) {
    // Starts at the second row, so an empty or one-row list is left as it is. Only Description is
    // written, so the row before still holds the values it was read with.
    for (size_t i = 1; i < rows.size(); ++i) {
        const TReminderHistoryData& was = rows[i - 1];
        TReminderHistoryData& now = rows[i];
        std::vector<std::string> entries;
        const auto entry = [&entries](const char* key, const char* def, const std::string& value) {
            std::string text = LangConst(key, def);
            // A field changed to empty, or a time changed to 0, gives the label alone.
            if (!value.empty()) text += " " + value;
            entries.push_back(std::move(text));
        };
        if (now.Operation == 2) {
            entry("MHID_DELETED", "smazáno", {});
        } else {
            if (now.Subject != was.Subject) entry("MHID_SUBJECT", "změna předmětu", now.Subject);
            if (now.Sender != was.Sender) entry("MHID_USER_NAME_FROM", "změna odesílatele", now.Sender);
            if (now.Recipients != was.Recipients) entry("MHID_USER_NAME_TO", "změna příjemce", now.Recipients);
            if (now.Sent != was.Sent) entry("MHID_SENT", "změna odesláno", ReminderTimeText(now.Sent));
            if (now.Body != was.Body) entry("MHID_BODY", "změna zprávy", now.Body);
            if (now.Received != was.Received) entry("MHID_RECEIVED", "změna přijato", ReminderTimeText(now.Received));
            if (now.DeliverAt != was.DeliverAt)
                entry("MHID_DELIVER_AT", "změna doručit", ReminderTimeText(now.DeliverAt));
            if (now.CommandSolId != was.CommandSolId || now.CommandObjectId != was.CommandObjectId ||
                now.Command != was.Command)
                entry("MHID_CMD", "změna zástupce", {});
            if (now.IconId != was.IconId) entry("MHID_ICON", "změna ikony", {});
        }
        now.Description.clear();
        // With the default texts, a new subject Nový and a new icon give "změna předmětu Nový,"
        // and, after a CR LF, "změna ikony.".
        for (const std::string& e : entries) now.Description += (now.Description.empty() ? "" : ",\r\n") + e;
        if (!now.Description.empty()) now.Description += ".";
    }
}

TReminderFlags GetReminderFlags(const TReminderData* r, const std::string& userName, TDateTime now) {
    if (!r) return 0;
    // The self test comes first, because a reminder to oneself can also have userName as its
    // sender.
    TReminderFlags flags = r->SenderName == r->RecipientName ? kReminderSelf
                           : r->SenderName == userName       ? kReminderOutgoing
                                                             : kReminderIncoming;
    // With DeliverAt 100.5 and Received 0, now 100.5 still gives waiting and 100.6 gives due, so
    // an incoming message goes from 2 + 8 = 10 to 2 + 16 = 18. Once Received has reached DeliverAt
    // neither bit is set, which means read.
    if (r->DeliverAt != 0 && r->DeliverAt > r->Received)
        flags |= now > r->DeliverAt ? kReminderDue : kReminderWaiting;
    else if (r->DeliverAt == 0 && r->Received == 0)
        flags |= kReminderDue;
    return flags;
}

}  // namespace kx::reminders4
