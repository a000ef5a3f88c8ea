/*
 * Turns a time sheet item into display text: its time range, its duration, and a hint template
 * with the macros filled in. ExpandHint first collects the values of the macros for the item,
 * among them the short time text from FormatItemTime, then copies the template in one pass and
 * replaces the macros it meets. The overloads without a formats argument take the formats from the
 * client's options and pass them to the full versions.
 */
#include "client/ui/timesheet/data/timesheet_item_texts.h"

#include <utility>
#include <vector>

#include "client/core/options/kartex_conf.h"
#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/data/timesheet_requests.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/format_text.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

// Holds references only, so the formats and settings must outlive it; it is meant for use within
// one call.
struct TShow {
    const TItemTimeFormats& Formats;
    const FormatSettings& Settings;
    TDateTime Offset;
    std::string Date(TDateTime v) const { return FormatDateTime(Formats.Date, v + Offset, Settings); }
    std::string Time(TDateTime v) const { return FormatDateTime(Formats.Time, v + Offset, Settings); }
    std::string DateTime(TDateTime v) const { return Date(v) + " " + Time(v); }
    // The date alone at midnight.
    std::string Moment(TDateTime v) const { return TimeOfDayMs(v) == 0 ? Date(v) : DateTime(v); }
};

using TMacros = std::vector<std::pair<std::string, std::string>>;

TMacros HintMacros(const TTSPlanItem& item, const TItemTimeFormats& formats) {
    TMacros m = {
        {"$DATETIME", FormatItemTime(item, true, 0, false, formats)},
        {"$DURATION", DurationText(item.Duration())},
        {"$TITLE", item.Text()},
        {"$NAME", item.Name},
        {"$CLASS_NAME", item.ClassName},
        {"$NOTE", item.Note},
        {"$FULL_PATH", item.FullPath},
    };
    // Without a group its macros stay as written (and no shorter one takes them).
    const TTimeSheetGroup* group = GroupOfResource(item.ResourceItem());
    m.emplace_back("$GROUP_GUID_DB", group ? std::to_string(group->SolId) : "$GROUP_GUID_DB");
    m.emplace_back("$GROUP_GUID_ID", group ? std::to_string(group->ObjectId) : "$GROUP_GUID_ID");
    m.emplace_back("$GROUP", item.Resource());
    m.emplace_back("$TIME_FROM", TimeSheetTimeText(item.StartTime()));
    m.emplace_back("$TIME_TO", TimeSheetTimeText(item.EndTime()));
    m.emplace_back("$ALLDAY_EVENT", item.AllDay() ? "1" : "0");
    m.emplace_back("$RPL_GUID_DB", std::to_string(item.Key.DbID));
    m.emplace_back("$RPL_GUID_ID", std::to_string(item.Key.ID));
    for (const std::string& entry : item.Extra) {
        // Split at the first equals sign: COL=a=b gives the macro $COL with the value a=b. Entries
        // without a sign or without a name are left out. As these come last, a fixed macro of the
        // same name wins in MacroAt.
        const size_t eq = entry.find('=');
        if (eq != std::string::npos && eq > 0) m.emplace_back("$" + entry.substr(0, eq), entry.substr(eq + 1));
    }
    return m;
}

// The longest macro written at pos; the first of equal ones.
const std::pair<std::string, std::string>* MacroAt(const TMacros& macros, std::string_view text, size_t pos) {
    // The list is not ordered by length, so every macro is tried: at $GROUP_GUID_ID both $GROUP
    // and the full name fit, and the longer one is taken. Near the end of the text compare uses
    // only what is left, so a macro that is cut off does not match.
    const std::pair<std::string, std::string>* best = nullptr;
    for (const auto& macro : macros)
        if (text.compare(pos, macro.first.size(), macro.first) == 0 &&
            (!best || macro.first.size() > best->first.size()))
            best = &macro;
    return best;
}

}  // namespace

TItemTimeFormats ClientItemTimeFormats() {
    const TKartexConf& conf = KartexConf();
    return {conf.DateFormat.empty() ? RegionalSettings()->shortDateFormat : conf.DateFormat, conf.TimeFormat};
}

std::string DurationText(TDateTime duration) {
    int hours = 0, minutes = 0;
    // A duration of 1.5 days gives 36 hours and 0 minutes.
    DateTimeToHourMin(duration, hours, minutes);
    return LangFormat("TS_DURATION", {hours, minutes}, "");
}

std::string FormatItemTime(const TTSPlanItem& item, bool shortForm, TDateTime offset, bool withDuration,
                           const TItemTimeFormats& formats) {
    // Kept in a local because show refers to these settings until the function returns.
    const auto settings = RegionalSettings();
    const TShow show{formats, *settings, offset};
    const TDateTime start = item.StartTime(), end = item.EndTime();
    // An all-day item shows its start date alone and counts as one day, whatever its end.
    if (item.AllDay()) return show.Date(start) + (withDuration ? ", " + DurationText(1) : std::string());
    // Without an end there is no duration to add, so withDuration has no effect here.
    if (item.NoEnd) return shortForm ? show.Time(start) : show.DateTime(start);
    std::string text;
    // The day is compared after the offset, as the reader sees it. From 23:00 to 01:00 spans two
    // days, but with an offset of two hours it becomes 01:00 to 03:00 on one day, and the date is
    // written once at most.
    if (DatePart(start + offset) == DatePart(end + offset))
        text = (shortForm ? show.Time(start) : show.DateTime(start)) + " - " + show.Time(end);
    else
        text = show.Moment(start) + " - " + show.Moment(end);
    // The duration needs no offset, which would cancel out in the difference.
    return withDuration ? text + ", " + DurationText(end - start) : text;
}

std::string FormatItemTime(const TTSPlanItem& item, bool shortForm, TDateTime offset, bool withDuration) {
    return FormatItemTime(item, shortForm, offset, withDuration, ClientItemTimeFormats());
}

std::string ExpandHint(const TTSPlanItem& item, std::string_view text, const TItemTimeFormats& formats) {
    const TMacros macros = HintMacros(item, formats);
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        // A dollar sign that starts no known macro is copied like any other character.
        const auto* macro = text[pos] == '$' ? MacroAt(macros, text, pos) : nullptr;
        if (!macro) {
            out += text[pos++];
            continue;
        }
        out += macro->second;
        // Moves past the macro's name, which has at least the dollar sign, so the loop always
        // advances.
        pos += macro->first.size();
    }
    return TrimWhiteSpace(out);
}

std::string ExpandHint(const TTSPlanItem& item, std::string_view text) {
    return ExpandHint(item, text, ClientItemTimeFormats());
}

}  // namespace kx
