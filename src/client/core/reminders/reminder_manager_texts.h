#pragma once
// What the reminders manager's list shows of a message: its ten columns'
// texts, the delivery sentence of the detail, and how rows sort.
#include <string>

#include "client/core/reminders/reminder_records.h"

namespace kx::reminders4 {

// Column 0 "Recipient" .. 9 "MsgKind"; flags from GetReminderFlags.
std::string ManagerColumnText(const TReminderData& r, TReminderFlags flags, int column);
// "připomenutí", "odeslaná" or "příchozí".
std::string MessageKindWord(TReminderFlags flags);
// "Zpráva bude doručena neprodleně." and its kin.
std::string ReceiveInfoText(const TReminderData& r, TReminderFlags flags);
// Negative, 0 or positive: dates and priorities by value, the rest by the
// shown text.
int CompareManagerRows(const TReminderData& a, TReminderFlags fa, const TReminderData& b, TReminderFlags fb,
                       int column);

}  // namespace kx::reminders4
