#pragma once
// The times of the reminders windows: the postponement intervals, and the
// due note that tells how long ago a reminder came or how long until it is
// due ("před 3 dny", "za 2 h 30 min").
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/session/session_info.h"
#include "common/text/date_time.h"

namespace kx {

// The number of postponement intervals (5 minutes ... 12 months).
inline constexpr int kPostponeIntervals = 19;
// The new time of interval index (0 .. 18) from now; 0 for another index.
// Minutes and hours count from now, days and months from today's midnight
// (a day past the month's end becomes its last day).
TDateTime PostponedTime(int index, TDateTime now);

struct TReminderDueNote {
    // The language constant of the note's format ("RM_DDURATION_DAYS" ...,
    // "RM_TODAY"); empty: no note.
    std::string Key;
    // Its numbers: days; hours and minutes; minutes.
    std::vector<int64_t> Numbers;
    // A note of the time since (the reminder is overdue).
    bool Overdue() const { return Key.rfind("RM_DD", 0) == 0; }
};

// The note of a reminder whose delivery time has come, or which has none (the
// time relative to its sent time); empty for a reminder without either.
TReminderDueNote ReminderDueNote(const TReminderData& reminder, TDateTime now);
// A time as the reminders windows show it: the locale's short date and long
// time; empty for 0.
std::string ReminderTimeText(TDateTime value);

// The note's text in the current language.
std::string DueNoteText(const TReminderDueNote& note);

}  // namespace kx
