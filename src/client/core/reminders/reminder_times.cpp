/*
 * Computes the times a reminder can be postponed to and words how far a reminder lies from now.
 * The wording has two stages: a note holding a language key and its numbers, then the text made
 * from them, so the key's format has to take the numbers in the order the note holds them. A time
 * of 0 means no time.
 */
#include "client/core/reminders/reminder_times.h"

#include <algorithm>

#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/date_time_utils.h"
#include "common/text/format_text.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

TDateTime Midnight(TDateTime value) { return static_cast<TDateTime>(DatePart(value)); }

// 31 January 2023 plus 1 month: total is 24277, which gives year 2023 and month 2, and day 31 is
// cut to 28. Counting months from 0 lets December carry into the next year. The time of day is
// dropped.
TDateTime AddMonths(TDateTime day, int months) {
    const DateTimeParts p = DecodeDateTime(day);
    const int total = p.year * 12 + (p.month - 1) + months;
    const int year = total / 12, month = total % 12 + 1;
    return EncodeDate(year, month, std::min(p.day, DaysInMonth(year, month)));
}

// Hours above 0: "<key>_HRS" hours, minutes; else "<key>_MIN" minutes.
TReminderDueNote Span(const char* prefix, TDateTime span) {
    int hours = 0, minutes = 0;
    DateTimeToHourMin(span, hours, minutes);
    if (hours <= 0) return {std::string(prefix) + "_MIN", {minutes}};
    return {std::string(prefix) + "_HRS", {hours, minutes}};
}

}  // namespace

TDateTime PostponedTime(int index, TDateTime now) {
    static constexpr int kMinutes[] = {5, 10, 15, 30, 45, 60, 90, 120, 240, 480, 720};
    static constexpr int kDays[] = {1, 2, 3, 4, 7, 14};
    if (index < 0 || index >= kPostponeIntervals) return 0;
    // At 15:20 on 10 March index 10 gives 03:20 on 11 March, while index 11, one day, gives 00:00
    // on 11 March. The bounds 11 and 17 follow from the table lengths, so a new interval shifts
    // them and kPostponeIntervals.
    if (index < 11) return IncMinute(kMinutes[index], now);
    if (index < 17) return Midnight(now) + kDays[index - 11];
    return AddMonths(Midnight(now), index == 17 ? 1 : 12);
}

TReminderDueNote ReminderDueNote(const TReminderData& r, TDateTime now) {
    const int64_t today = DatePart(now);
    if (r.DeliverAt != 0) {
        // Calendar days, not spans of 24 hours: 23:50 yesterday seen at 00:10 is already 1 day. A
        // time of exactly midnight counts as a date alone and gives "RM_TODAY".
        const int64_t days = today - DatePart(r.DeliverAt);
        if (days >= 1) return {"RM_DDURATION_DAYS", {days}};
        if (TimeOfDayMs(r.DeliverAt) != 0) return Span("RM_DDURATION", now - r.DeliverAt);
        return {"RM_TODAY", {}};
    }
    if (r.Sent == 0) return {};
    const int64_t sent = DatePart(r.Sent);
    if (sent - today >= 1) return {"RM_DURATION_DAYS", {sent - today}};
    if (today - sent >= 1) return {"RM_DDURATION_DAYS", {today - sent}};
    if (TimeOfDayMs(r.Sent) == 0) return {"RM_TODAY", {}};
    return r.Sent > now ? Span("RM_DURATION", r.Sent - now) : Span("RM_DDURATION", now - r.Sent);
}

std::string ReminderTimeText(TDateTime value) {
    if (value == 0) return {};
    const auto settings = RegionalSettings();
    return FormatDateTime(settings->shortDateFormat + " " + settings->longTimeFormat, value, *settings);
}

std::string DueNoteText(const TReminderDueNote& note) {
    if (note.Key.empty()) return {};
    static const std::pair<const char*, const char*> kDefaults[] = {
        {"RM_DDURATION_DAYS", "před %d dny"}, {"RM_DDURATION_HRS", "před %d h %d min"},
        {"RM_DDURATION_MIN", "před %d min"},  {"RM_DURATION_DAYS", "za %d dní"},
        {"RM_DURATION_HRS", "za %d h %d min"}, {"RM_DURATION_MIN", "za %d min"},
        {"RM_TODAY", "dnes"},
    };
    std::string def;
    for (const auto& [key, text] : kDefaults)
        if (note.Key == key) def = text;
    // The span below only points into args, which must outlive both FormatText calls.
    std::vector<FormatArg> args(note.Numbers.begin(), note.Numbers.end());
    const std::span<const FormatArg> numbers(args.data(), args.size());
    try {
        return FormatText(LangConst(note.Key, def), numbers);
    } catch (const EKxError&) {
        return FormatText(def, numbers);  // a translation that does not take the numbers
    }
}

}  // namespace kx
