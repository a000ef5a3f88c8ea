#pragma once
// Date-time values to texts by pattern, and the regional reading of what
// users type. Pattern language: d dd ddd dddd (day, names), m mm mmm mmmm
// (month; minutes right after an hour), yy yyyy, h hh, n nn, s ss, z zzz,
// am/pm a/p ampm, t tt c ddddd (the settings' formats), "/" and ":" (the
// settings' separators), text in '...' or "..." as it is.
#include <string>
#include <string_view>

#include "common/text/date_time.h"
#include "common/text/format_settings.h"

namespace kx {

// The digits of value with zeros in front up to width (date and time parts).
std::string ZeroPadded(int64_t value, size_t width);

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings);

// Reads a date (in the settings' order with the settings' date separator,
// the year optional), a time (h:n[:s[.z]] [am/pm]) or a date and a time.
// The whole text must be read; blanks around it are allowed.
bool TryStrToDateTime(std::string_view text, TDateTime& value, const FormatSettings& settings);

}  // namespace kx
