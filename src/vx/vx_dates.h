#pragma once
// Dates of the service and of the offline store: XML Schema (ISO 8601) texts,
// "yyyy-mm-dd" for dates and "yyyy-mm-ddThh:nn:ss[.fff][Z|+hh:mm]" for date
// and time, turned into local date-time values.
#include <string>
#include <string_view>

#include "common/text/date_time.h"

namespace vx {

// False (value untouched) when the text is no such date or date and time.
// A time zone converts the value to local time; without one it is local.
bool ParseIsoDateTime(std::string_view text, kx::TDateTime& value);
// Local time with its offset from UTC: "2026-01-02T10:00:00.000+01:00".
std::string FormatIsoDateTime(kx::TDateTime value);
std::string FormatIsoDate(kx::TDateTime value);

}  // namespace vx
