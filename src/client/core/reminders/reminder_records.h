#pragma once
// The reminders manager's reading of MESSAGES and MESSAGES_HISTORY rows of a
// 4.x database, and how a message stands to the logged-in user: a reminder
// to oneself, incoming or sent, and waiting, due or read.
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/session/session_info.h"
#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

namespace kx::reminders4 {

// One row of MESSAGES_HISTORY.
struct TReminderHistoryData {
    int32_t HistoryId = 0;  // MHID: the rows are shown in its order
    int32_t Operation = 0;  // OP: 2 = the message was deleted
    int32_t MessageId = 0;
    TDateTime LastUpdate = 0;
    std::string ChangedBy;  // LAST_UPDATE_UN
    std::string Subject, Sender, Recipients;
    TDateTime Sent = 0;
    std::string Body;
    TDateTime Received = 0, DeliverAt = 0;
    int32_t CommandSolId = 0, CommandObjectId = 0;
    std::string Command;
    int32_t IconId = 0;
    std::string Description;  // the changes against the row before, built by the manager
};

// A byte of bits. The kind is 7 (a reminder: sender and recipients alike),
// 4 (sent by the user) or 2 (incoming); the state adds 8 (waiting) or 16
// (due), or nothing (read).
using TReminderFlags = uint8_t;
inline constexpr TReminderFlags kReminderSelf = 7;
inline constexpr TReminderFlags kReminderOutgoing = 4;
inline constexpr TReminderFlags kReminderIncoming = 2;
inline constexpr TReminderFlags kReminderKindMask = 7;
inline constexpr TReminderFlags kReminderWaiting = 8;
inline constexpr TReminderFlags kReminderDue = 16;

// Fills the record from one row; the image index is left to the caller
// (it comes from the icon cache).
void ReadReminderRow(const XmlNode& row, TReminderData& reminder);
void ReadReminderHistoryRow(const XmlNode& row, TReminderHistoryData& history);
// Fills the description of every row after the first: what changed
// against the row before ("změna předmětu Nový.", "smazáno."); a row that
// changed nothing gets none.
void DescribeHistory(std::vector<TReminderHistoryData>& rows);

// 0 without a record; now is the current time.
TReminderFlags GetReminderFlags(const TReminderData* reminder, const std::string& userName, TDateTime now);

}  // namespace kx::reminders4
