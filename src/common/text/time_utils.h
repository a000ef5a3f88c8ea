#pragma once
// Date, time and number texts. The wire form (protocol texts, DATASET
// documents, stored templates) is fixed: "yyyy-mm-dd hh:nn:ss[.zzz]" and
// numbers with "." whatever the locale. The regional readers are tolerant of
// what users type. Functions without a FormatSettings use RegionalSettings().
#include <string>
#include <string_view>

#include "common/text/date_time.h"
#include "common/text/format_settings.h"

namespace kx {

inline constexpr std::string_view kDefDateTimeFormat = "yyyy-mm-dd hh:nn:ss";

// ---- Wire form ----

// Reads "yyyy-mm-dd hh:nn:ss[.zzz]" or "hh:nn:ss[.zzz]" by fixed positions;
// a part that is not a number counts as 0; 0 on an impossible date or time.
TDateTime DEF_DateTimeFormatToDateTime(std::string_view text);
inline TDateTime IsoStrToDateTime(std::string_view text) { return DEF_DateTimeFormatToDateTime(text); }
// The same without milliseconds; an impossible date or time raises EConvertError.
TDateTime DefStrToDateTime(std::string_view text);
std::string DateTimeToDEF_DateTimeFormat(TDateTime value);
std::string TimeToStrDefFmt(TDateTime value);
// value by pattern (invariant names and separators). For kDefDateTimeFormat
// a value without a time of day gives "yyyy-mm-dd" only, a value without a
// date part "hh:nn:ss" only.
std::string DateTimeToIsoStr(std::string_view format, TDateTime value);
// A wire date-time text for users: by format, or without one in the regional
// form (date and time, the date alone or the time alone). Blank text: "".
std::string IsoStrToDisplayStr(std::string_view text, std::string_view format = {});
std::string IsoStrToDisplayStr(std::string_view text, std::string_view format, const FormatSettings& settings);

// A dot-decimal number; 0 when it is not one.
double DotStrToFloat(std::string_view text);
double DotStrToFloat(std::string_view text, const FormatSettings& settings);
// With format: the number by FormatFloat; without: text with "." turned into
// the regional decimal separator.
std::string FormatDotFloatStr(std::string_view text, std::string_view format = {});
std::string FormatDotFloatStr(std::string_view text, std::string_view format, const FormatSettings& settings);
// The general text of value with "." as decimal point, under any locale.
std::string FloatToDEF_FloatStr(double value);
inline std::string FloatToDotStr(double value) { return FloatToDEF_FloatStr(value); }

// Whole hours (days x 24 + hour) and minutes of a duration, rounded to the
// nearest minute (from 30.5 s up).
void DateTimeToHourMin(TDateTime duration, int& hours, int& minutes);

// ---- Regional form, tolerant ----

TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue);
TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue, const FormatSettings& settings);
// The regional reading; when it fails, again with "-", "." and "/" taken as
// the date separator; defaultValue when that fails too.
TDateTime StrToDateTimeGeneral(std::string_view text, TDateTime defaultValue);
TDateTime StrToDateTimeGeneral(std::string_view text, TDateTime defaultValue, const FormatSettings& settings);
inline TDateTime StrToDateTimeLoose(std::string_view text, TDateTime defaultValue) {
    return StrToDateTimeGeneral(text, defaultValue);
}
// As StrToDateTimeGeneral, but raises EConvertError instead of a default.
TDateTime StrToDateTimeGen(std::string_view text);
TDateTime StrToDateTimeGen(std::string_view text, const FormatSettings& settings);

// True when every character is a blank, "+", ",", "-", ".", a digit, "E",
// "e" or a regional decimal or thousand separator (true for "").
bool IsNumberText(std::string_view text);
bool IsNumberText(std::string_view text, const FormatSettings& settings);
// The strict regional reading; else a repair: the rightmost "," or "." that
// occurs once becomes the decimal point, other separators and blanks go.
double StrToFloatGeneral(std::string_view text, double defaultValue);
double StrToFloatGeneral(std::string_view text, double defaultValue, const FormatSettings& settings);
inline double StrToFloatDefEx(std::string_view text, double defaultValue) {
    return StrToFloatGeneral(text, defaultValue);
}
// As StrToFloatGeneral, but raises EConvertError instead of a default.
double StrToFloatEx(std::string_view text);
double StrToFloatEx(std::string_view text, const FormatSettings& settings);
// The strict integer reading; for number-like text, again with everything
// but "+", "-", digits, "E" and "e" removed ("1 234" gives 1234).
int StrToIntDefEx(std::string_view text, int defaultValue);
int StrToIntDefEx(std::string_view text, int defaultValue, const FormatSettings& settings);

// A duration as "[-][Y-][M-][D ]h:nn[:s[,ms]]" (the server's connection time).
std::string DurationToStr(bool showMilliseconds, bool showSeconds, TDateTime duration);

}  // namespace kx
