#include "client/core/reminders/reminder_records.h"

#include "client/core/records/record_readers.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"

namespace kx::reminders4 {

void ReadReminderRow(const XmlNode& row, TReminderData& reminder) {
    ReadReminderColumns(row, reminder, TReminderRowReader::Manager);
}

void ReadReminderHistoryRow(const XmlNode& row, TReminderHistoryData& h) {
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
            h.Body = TryDecodeBase64(TrimWhiteSpaceView(t), body) ? body : t;
        } else if (n == "RECEIVED") h.Received = ColumnDateTime(t);
        else if (n == "DELIVER_AT") h.DeliverAt = ColumnDateTime(t);
        else if (n == "CMD_SOL_ID") h.CommandSolId = number();
        else if (n == "CMD_OBJECT_ID") h.CommandObjectId = number();
        else if (n == "CMD") h.Command = t;
        else if (n == "ICON_ID") h.IconId = number();
    }
}

TReminderFlags GetReminderFlags(const TReminderData* r, const std::string& userName, TDateTime now) {
    if (!r) return 0;
    TReminderFlags flags = r->SenderName == r->RecipientName ? kReminderSelf
                           : r->SenderName == userName       ? kReminderOutgoing
                                                             : kReminderIncoming;
    if (r->DeliverAt != 0 && r->DeliverAt > r->Received)
        flags |= now > r->DeliverAt ? kReminderDue : kReminderWaiting;
    else if (r->DeliverAt == 0 && r->Received == 0)
        flags |= kReminderDue;
    return flags;
}

}  // namespace kx::reminders4
