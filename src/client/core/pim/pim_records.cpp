/*
 * Clears and compares the item records and does the date arithmetic they need. The comparisons
 * look at content and leave out EntryID, Key and LastSync, so two copies of an item from different
 * places can count as the same. Dates are compared by minute or by day through the small helpers
 * at the top, with 0 accepted as a match where a date may be absent. No function keeps state
 * between calls.
 */
#include "client/core/pim/pim_records.h"

#include <cmath>

#include "common/text/text_case.h"

namespace kx {

namespace {

bool SameDay(TDateTime a, TDateTime b) { return std::trunc(a) == std::trunc(b); }

// Equal, or 0 on either side.
template <class Same>
bool SameOrUnset(TDateTime a, TDateTime b, Same same) {
    // Zero is tested first, so a missing date on one side does not count as a difference and same
    // never sees a zero.
    return a == 0 || b == 0 || same(a, b);
}

}  // namespace

void ClearMailItem(TMailItem& item, bool resetKey) {
    // Copied before the assignment below, which overwrites the whole record. Unlike the other
    // three clear functions, this one also empties EntryID.
    const TRPL_KEY key = item.Key;
    item = TMailItem{};
    if (!resetKey) item.Key = key;
}

void ClearAppointmentItem(TAppointmentItem& item, bool resetKey) {
    // Starting from a fresh record gives members their declared defaults, such as Importance 1,
    // and covers members added later without a change here.
    TAppointmentItem empty;
    empty.EntryID = item.EntryID;
    if (!resetKey) empty.Key = item.Key;
    item = std::move(empty);
}

void ClearTaskItem(TTaskItem& item, bool resetKey) {
    TTaskItem empty;
    empty.EntryID = item.EntryID;
    if (!resetKey) empty.Key = item.Key;
    item = std::move(empty);
}

void ClearContactItem(TContactItem& item, bool resetKey) {
    TContactItem empty;
    empty.EntryID = item.EntryID;
    if (!resetKey) empty.Key = item.Key;
    item = std::move(empty);
}

// Organizer, AllDayEvent and ReminderTime are left out as well, so a change in one of them alone
// still compares as the same.
bool SameAppointmentItem(const TAppointmentItem& a, const TAppointmentItem& b) {
    const auto sameMinute = [](TDateTime x, TDateTime y) { return TruncToMinute(x) == TruncToMinute(y); };
    return sameMinute(a.Start, b.Start) && SameOrUnset(a.End, b.End, sameMinute) &&
           a.Importance == b.Importance && a.BusyStatus == b.BusyStatus && a.Subject == b.Subject &&
           a.Body == b.Body && a.Categories == b.Categories && a.Location == b.Location;
}

// Times of day do not count: 45000.25 and 45000.75 are the same StartDate. A DueDate of 0 matches
// any due date, while StartDate and DateCompleted have no such exception.
bool SameTaskItem(const TTaskItem& a, const TTaskItem& b) {
    return SameDay(a.StartDate, b.StartDate) && SameDay(a.DateCompleted, b.DateCompleted) &&
           SameOrUnset(a.DueDate, b.DueDate, SameDay) && a.Importance == b.Importance &&
           a.Status == b.Status && a.PercentComplete == b.PercentComplete && a.Subject == b.Subject &&
           a.Body == b.Body && a.Categories == b.Categories;
}

bool SameContactItem(const TContactItem& a, const TContactItem& b) {
    // Birthday is compared exactly, with no truncation to the day.
    return a.Birthday == b.Birthday && a.Gender == b.Gender &&
           (a.CompanyName.empty() || SameTextUser(a.CompanyName, b.CompanyName)) &&
           SameTextUser(a.Title, b.Title) && SameTextUser(a.Suffix, b.Suffix) &&
           a.FirstName == b.FirstName && a.LastName == b.LastName && a.Email1Address == b.Email1Address &&
           a.BusinessTelephoneNumber == b.BusinessTelephoneNumber && a.BusinessFaxNumber == b.BusinessFaxNumber &&
           a.MobileTelephoneNumber == b.MobileTelephoneNumber && a.MailingAddressStreet == b.MailingAddressStreet &&
           a.MailingAddressCity == b.MailingAddressCity && a.MailingAddressPostalCode == b.MailingAddressPostalCode &&
           a.OrganizationalIDNumber == b.OrganizationalIDNumber && a.GovernmentIDNumber == b.GovernmentIDNumber &&
           a.Categories == b.Categories;
}

bool SameItemKey(const TRPL_KEY& a, const TRPL_KEY& b) { return a.DbID == b.DbID && a.ID == b.ID; }

bool IsEmptyItemKey(const TRPL_KEY& key) { return key.DbID == 0 && key.ID == 0; }

TDateTime TruncToMinute(TDateTime date) {
    // Working in whole milliseconds keeps the remainder exact: 10:15:42.500 is 36,942,500 ms, the
    // remainder 42,500 is dropped, and 36,900,000 ms is 10:15:00.
    const int64_t ms = TimeOfDayMs(date);
    return CombineDateTime(static_cast<TDateTime>(DatePart(date)),
                           static_cast<TDateTime>(ms - ms % 60'000) / kMSecsPerDay);
}

TDateTime IncTime(TDateTime date, int hours, int minutes, int seconds, int milliseconds) {
    // Whole days are split off first. Division and remainder both keep the sign, so 25 hours is
    // one day plus one hour and -25 is minus one day minus one hour.
    TDateTime result = date + hours / 24;
    // The casts come before the multiplications, since more than 35,791 minutes in milliseconds
    // would overflow a 32-bit int.
    const int64_t ms = static_cast<int64_t>(hours % 24) * 3'600'000 + static_cast<int64_t>(minutes) * 60'000 +
                       static_cast<int64_t>(seconds) * 1000 + milliseconds;
    result += static_cast<TDateTime>(ms) / kMSecsPerDay;
    // Lets a bare time of day wrap past midnight: 0 minus 30 minutes is negative and becomes
    // 23:30. One day is added at most once.
    if (result < 0) result += 1;
    return result;
}

TDateTime IncMinutes(TDateTime date, int minutes) { return IncTime(date, 0, minutes, 0, 0); }

}  // namespace kx
