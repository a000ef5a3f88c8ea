/*
 * Formats date-times with the current regional settings, for callers and for the next-check suffix
 * of log lines.
 */
#include "server/runtime/scheduler/sched_log.h"

#include "common/text/date_format.h"
#include "common/text/format_settings.h"

namespace kx {

std::string SchedDateTimeText(TDateTime value) {
    const auto settings = RegionalSettings();
    return FormatDateTime(settings->shortDateFormat + " " + settings->longTimeFormat, value, *settings);
}

std::string SchedTimeText(TDateTime value) {
    const auto settings = RegionalSettings();
    return FormatDateTime(settings->longTimeFormat, value, *settings);
}

std::string TSchedLog::WithTime(std::string_view text, TDateTime at) {
    // Zero is the default of the log methods and adds no suffix; an empty text stays empty even
    // with a time.
    if (text.empty() || at == 0) return std::string(text);
    return std::string(text) + " další kontrola: " + SchedDateTimeText(at);
}

}  // namespace kx
