#pragma once
// The statements the reminders windows send with sqlExec and sqlSelect. They
// run as the session's database user (in a 4.x database through the views
// that hold his own messages); every value in them is a number or a
// time the program wrote (times in the wire form, the date alone at midnight).
#include <string>

#include "common/records/rpl_key.h"
#include "common/text/date_time.h"

namespace kx::reminder_sql {

// The reminders window: postponing and marking read, by generation.
std::string Postpone(int gen, const TRPL_KEY& key, TDateTime now, TDateTime newTime);
std::string MarkRead(int gen, const TRPL_KEY& key, TDateTime now);
// The alert popup's step past a reminder (4.x).
std::string MarkShown(int messageId, TDateTime now, bool notYetReceived);
// The reminders manager (4.x).
std::string ManagerPostpone(int messageId, TDateTime newTime);
std::string ManagerMarkUnread(int messageId);
std::string ManagerMarkRead(int messageId, TDateTime now);
std::string ManagerRemove(int messageId);
std::string HistoryQuery(int messageId);

}  // namespace kx::reminder_sql
