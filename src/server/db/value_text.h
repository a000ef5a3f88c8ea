#pragma once
// Texts of field values: numbers with "." and dates as "yyyy-mm-dd hh:nn:ss",
// independent of the locale.
#include <string>

namespace kx {

// Shortest text that reads back as the same double ("." as decimal point).
std::string DbFloatToText(double value);
// A Delphi date-time (days since 1899-12-30) by provider data type:
// date "yyyy-mm-dd", time "hh:nn:ss", date-time "yyyy-mm-dd hh:nn:ss".
std::string DbDateTimeToText(double value, int dataType);

}  // namespace kx
