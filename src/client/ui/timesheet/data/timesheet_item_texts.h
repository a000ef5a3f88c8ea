#pragma once
// The texts a time sheet shows of an item: its time in the client's date
// and time formats, its duration, and the item hint with its macros.
//
//   hint = ExpandHint(*item, template hint);        // plTimeLineItemHint
//   text = FormatItemTime(*item, true, 0, false);   // the items list
#include <string>
#include <string_view>

#include "common/text/date_time.h"

namespace kx {

class TTSPlanItem;

// The client's options DateFormat and TimeFormat; an empty date format is
// the regional short date.
struct TItemTimeFormats {
    std::string Date;
    std::string Time;
};
TItemTimeFormats ClientItemTimeFormats();

// offset days are added to every time shown.
std::string FormatItemTime(const TTSPlanItem& item, bool shortForm, TDateTime offset, bool withDuration,
                           const TItemTimeFormats& formats);
std::string FormatItemTime(const TTSPlanItem& item, bool shortForm, TDateTime offset, bool withDuration);

// "TS_DURATION" with the whole hours (days as 24 hours) and the minutes.
std::string DurationText(TDateTime duration);

// Each macro ("$DATETIME", "$TITLE", ..., "$" + an extra column) replaced
// by the item's value, the longest name that fits first, so that "$NAME"
// never eats "$NAME2"; the values themselves are not searched again. The
// group macros stand only for an item with a group. Trimmed.
std::string ExpandHint(const TTSPlanItem& item, std::string_view text, const TItemTimeFormats& formats);
std::string ExpandHint(const TTSPlanItem& item, std::string_view text);

}  // namespace kx
