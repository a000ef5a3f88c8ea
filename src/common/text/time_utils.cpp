/*
 * Converts dates, times, durations and numbers between a fixed wire form, regional display text
 * and values. Wire text is read by character position, with a period as decimal separator; user
 * text is first tried as it stands under the given FormatSettings, then repaired and tried once
 * more. The repairing helpers return an empty optional on failure, and their public callers turn
 * that into a default or an EConvertError. Overloads without settings fetch RegionalSettings at
 * each call.
 */
#include "common/text/time_utils.h"

#include <cctype>
#include <optional>

#include "common/text/date_format.h"
#include "common/logging/errors.h"
#include "common/text/float_format.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

bool AllDigits(std::string_view text) {
    // An empty text is no number; MillisecondsAt relies on this when nothing follows the period.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The number at 1-based position pos of length len; 0 when it is not one.
int FieldAt(std::string_view text, size_t pos, size_t len) {
    // Positions past the end give 0, so a short text such as "2024-05-17" reads as midnight of
    // that day. A caller cannot tell a written zero from an unreadable field.
    if (pos - 1 >= text.size()) return 0;
    const std::string_view field = text.substr(pos - 1, len);
    if (field.size() != len || !AllDigits(field)) return 0;
    int value = 0;
    for (char c : field) value = value * 10 + (c - '0');
    return value;
}

// Milliseconds written after the period at 1-based position dot: "050" and
// "05" are 50 ms, "5" is 500 ms; anything else counts as 0.
int MillisecondsAt(std::string_view text, size_t dot) {
    if (dot - 1 >= text.size() || text[dot - 1] != '.') return 0;
    // At most three digits count, so "1234" gives 123 ms. The loop below fills missing places with
    // zeros on the right: "05" goes 0, 5, 50.
    const std::string_view digits = text.substr(dot, 3);
    if (!AllDigits(digits)) return 0;
    int ms = 0;
    for (size_t i = 0; i < 3; ++i) ms = ms * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    return ms;
}

// The wire form by its fixed positions; false for an impossible date or time.
bool ReadWireDateTime(std::string_view text, bool withMilliseconds, TDateTime& value) {
    const int year = FieldAt(text, 1, 4);
    // Tells a bare time from a date with time. In "14:30:00" the first four characters "14:3" are
    // no number, so year is 0, and the colon at index 2 selects the time layout. The size test
    // protects that index.
    const bool full = year != 0 || text.size() < 3 || text[2] != ':';
    int month = 0, day = 0, hour, minute, second, ms;
    if (full) {
        month = FieldAt(text, 6, 2);
        day = FieldAt(text, 9, 2);
        hour = FieldAt(text, 12, 2);
        minute = FieldAt(text, 15, 2);
        second = FieldAt(text, 18, 2);
        ms = MillisecondsAt(text, 20);
    } else {
        hour = FieldAt(text, 1, 2);
        minute = FieldAt(text, 4, 2);
        second = FieldAt(text, 7, 2);
        ms = MillisecondsAt(text, 9);
    }
    if (!withMilliseconds) ms = 0;
    TDateTime date = 0, time = 0;
    if (!TryEncodeTime(hour, minute, second, ms, time)) return false;
    // A date with a zero year, month or day is not encoded but left at 0, so "0000-00-00 08:15:00"
    // yields just the time.
    if (year != 0 && month != 0 && day != 0 && !TryEncodeDate(year, month, day, date)) return false;
    value = CombineDateTime(date, time);
    return true;
}

std::string WireDate(const DateTimeParts& p) {
    return ZeroPadded(p.year, 4) + "-" + ZeroPadded(p.month, 2) + "-" + ZeroPadded(p.day, 2);
}

std::string WireTime(const DateTimeParts& p) {
    return ZeroPadded(p.hour, 2) + ":" + ZeroPadded(p.minute, 2) + ":" + ZeroPadded(p.second, 2);
}

bool StartsWith(std::string_view text, size_t pos, std::string_view what) {
    // An empty separator must not match: the callers advance by its length and would loop forever.
    return !what.empty() && text.substr(pos, what.size()) == what;
}

// Blanks, commas and periods are absent on purpose: FloatGeneral puts the decimal separator in
// itself and drops the rest.
bool KeptInNumber(char c) { return std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == 'E' || c == 'e'; }

// The position of the rightmost "," or "." that occurs once in text.
size_t SingleSeparatorFromRight(std::string_view text) {
    // In "1.234.567,89" the comma occurs once and is chosen; in "1.234.567" nothing qualifies, and
    // the npos returned matches no index in FloatGeneral.
    for (size_t i = text.size(); i-- > 0;) {
        const char c = text[i];
        if ((c == ',' || c == '.') && text.find(c) == text.rfind(c)) return i;
    }
    return std::string_view::npos;
}

std::optional<double> FloatGeneral(std::string_view text, const FormatSettings& fs) {
    double value = 0;
    // The unchanged text goes first, so the repair below never alters input that already converts.
    if (TryStrToFloat(text, value, fs)) return value;
    if (!IsNumberText(text, fs)) return std::nullopt;
    // The chosen character becomes the decimal separator; the separator's
    // other occurrences, thousand separators and blanks are dropped.
    const size_t point = SingleSeparatorFromRight(text);
    std::string repaired;
    for (size_t i = 0; i < text.size();) {
        // This test must precede the one for the decimal separator, which drops what it matches.
        // With "," as decimal separator, "1,234.50" has its point at index 5: the comma is
        // dropped, the period becomes ",", and the result is "1234,50".
        if (i == point) {
            repaired += fs.decimalSeparator;
            ++i;
        } else if (StartsWith(text, i, fs.decimalSeparator)) {
            i += fs.decimalSeparator.size();
        } else {
            if (KeptInNumber(text[i])) repaired += text[i];
            ++i;
        }
    }
    if (TryStrToFloat(repaired, value, fs)) return value;
    return std::nullopt;
}

std::optional<TDateTime> DateTimeGeneral(std::string_view text, const FormatSettings& fs) {
    TDateTime value = 0;
    if (TryStrToDateTime(text, value, fs)) return value;
    // Any of the three usual date separators is accepted: with "." as the regional one,
    // "17-5-2024" is retried as "17.5.2024".
    std::string repaired;
    for (char c : text) {
        if (c == '-' || c == '.' || c == '/')
            repaired += fs.dateSeparator;
        else
            repaired += c;
    }
    if (TryStrToDateTime(repaired, value, fs)) return value;
    return std::nullopt;
}

// Only builds the exception; the callers throw it.
EConvertError NotA(std::string_view what, std::string_view text) {
    return EConvertError("'" + std::string(text) + "' is not a valid " + std::string(what));
}

}  // namespace

TDateTime DEF_DateTimeFormatToDateTime(std::string_view text) {
    TDateTime value = 0;
    // An impossible date or time gives 0 instead of an exception, and milliseconds are kept, both
    // unlike DefStrToDateTime.
    return ReadWireDateTime(text, true, value) ? value : 0;
}

TDateTime DefStrToDateTime(std::string_view text) {
    TDateTime value = 0;
    // Raises only when encoding refuses the fields; a field that is not a number has already
    // become 0 in FieldAt.
    if (!ReadWireDateTime(text, false, value)) throw NotA("date and time", text);
    return value;
}

std::string DateTimeToDEF_DateTimeFormat(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return WireDate(p) + " " + WireTime(p);
}

std::string TimeToStrDefFmt(TDateTime value) { return WireTime(DecodeDateTime(value)); }

std::string DateTimeToIsoStr(std::string_view format, TDateTime value) {
    // Only the default format leaves out a zero part. The time is tested first, so a value with
    // both parts zero is written as a date.
    if (format == kDefDateTimeFormat) {
        if (TimeOfDayMs(value) == 0) return WireDate(DecodeDateTime(value));
        if (DatePart(value) == 0) return TimeToStrDefFmt(value);
    }
    // Invariant settings keep the output the same whatever the region.
    return FormatDateTime(format, value, InvariantSettings());
}

std::string IsoStrToDisplayStr(std::string_view text, std::string_view format, const FormatSettings& fs) {
    // Blank text means no value and must stay empty; read as a date it would show up as a zero
    // time.
    if (TrimWhiteSpace(text).empty()) return std::string();
    const TDateTime value = DEF_DateTimeFormatToDateTime(text);
    if (!format.empty()) return FormatDateTime(format, value, fs);
    // The date is tested first here, the reverse of DateTimeToIsoStr, so the value 0 shows as a
    // time.
    if (DatePart(value) == 0) return FormatDateTime(fs.longTimeFormat, value, fs);
    if (TimeOfDayMs(value) == 0) return FormatDateTime(fs.shortDateFormat, value, fs);
    return FormatDateTime(fs.shortDateFormat + " " + fs.longTimeFormat, value, fs);
}

std::string IsoStrToDisplayStr(std::string_view text, std::string_view format) {
    return IsoStrToDisplayStr(text, format, *RegionalSettings());
}

double DotStrToFloat(std::string_view text, const FormatSettings& fs) {
    double value = 0;
    // Text that does not convert gives 0. With "," as decimal separator "12.5" is tried as "12,5".
    return TryStrToFloat(ReplaceAll(text, ".", fs.decimalSeparator), value, fs) ? value : 0;
}

double DotStrToFloat(std::string_view text) { return DotStrToFloat(text, *RegionalSettings()); }

std::string FormatDotFloatStr(std::string_view text, std::string_view format, const FormatSettings& fs) {
    // Without a format the text is not parsed: its digits stay exactly as written, and text that
    // is no number passes through too.
    if (format.empty()) return ReplaceAll(text, ".", fs.decimalSeparator);
    return FormatFloat(format, DotStrToFloat(text, fs), fs);
}

std::string FormatDotFloatStr(std::string_view text, std::string_view format) {
    return FormatDotFloatStr(text, format, *RegionalSettings());
}

std::string FloatToDEF_FloatStr(double value) { return FloatToStrGeneral(value, "."); }

void DateTimeToHourMin(TDateTime duration, int& hours, int& minutes) {
    const bool negative = duration < 0;
    // The parts are split from the absolute value, and the sign goes back on both results: minus
    // one and a half hours gives -1 and -30.
    const TDateTime length = negative ? -duration : duration;
    const int64_t days = DatePart(length);
    int64_t ms = TimeOfDayMs(length);
    int64_t h = ms / 3'600'000, m = ms / 60'000 % 60, s = ms / 1000 % 60;
    ms %= 1000;
    // Rounds upwards step by step, and exact halves go down: 500 ms and 30 s add nothing. For
    // 1:59:30.600 the seconds become 31, the minutes 60, and the carry gives 2:00. Seconds may
    // reach 60 here, which still adds just one minute.
    if (ms > 500) ++s;
    if (s > 30) ++m;
    if (m > 59) {
        m = 0;
        ++h;
    }
    // Whole days count as hours, so a duration of 1.25 gives 30 hours.
    hours = static_cast<int>(days * 24 + h);
    minutes = static_cast<int>(m);
    if (negative) {
        hours = -hours;
        minutes = -minutes;
    }
}

TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue, const FormatSettings& fs) {
    TDateTime value = 0;
    // One strict attempt, without the separator repair that StrToDateTimeGeneral makes.
    return TryStrToDateTime(text, value, fs) ? value : defaultValue;
}

TDateTime StrToDateTimeDef(std::string_view text, TDateTime defaultValue) {
    return StrToDateTimeDef(text, defaultValue, *RegionalSettings());
}

TDateTime StrToDateTimeGeneral(std::string_view text, TDateTime defaultValue, const FormatSettings& fs) {
    return DateTimeGeneral(text, fs).value_or(defaultValue);
}

TDateTime StrToDateTimeGeneral(std::string_view text, TDateTime defaultValue) {
    return StrToDateTimeGeneral(text, defaultValue, *RegionalSettings());
}

TDateTime StrToDateTimeGen(std::string_view text, const FormatSettings& fs) {
    // The optional keeps failure apart from a valid date whose value is 0.
    if (const auto value = DateTimeGeneral(text, fs)) return *value;
    throw NotA("date and time", text);
}

TDateTime StrToDateTimeGen(std::string_view text) { return StrToDateTimeGen(text, *RegionalSettings()); }

// Checks characters only, not their order, so "--E" passes, as does empty text; callers still have
// to convert. Separators are compared as whole strings because one may take several bytes in
// UTF-8, such as a no-break space.
bool IsNumberText(std::string_view text, const FormatSettings& fs) {
    for (size_t i = 0; i < text.size();) {
        if (StartsWith(text, i, fs.decimalSeparator)) {
            i += fs.decimalSeparator.size();
        } else if (StartsWith(text, i, fs.thousandSeparator)) {
            i += fs.thousandSeparator.size();
        } else if (std::string_view(" +,-.0123456789Ee").find(text[i]) != std::string_view::npos) {
            ++i;
        } else {
            return false;
        }
    }
    return true;
}

bool IsNumberText(std::string_view text) { return IsNumberText(text, *RegionalSettings()); }

double StrToFloatGeneral(std::string_view text, double defaultValue, const FormatSettings& fs) {
    return FloatGeneral(text, fs).value_or(defaultValue);
}

double StrToFloatGeneral(std::string_view text, double defaultValue) {
    return StrToFloatGeneral(text, defaultValue, *RegionalSettings());
}

double StrToFloatEx(std::string_view text, const FormatSettings& fs) {
    if (const auto value = FloatGeneral(text, fs)) return *value;
    throw NotA("floating point value", text);
}

double StrToFloatEx(std::string_view text) { return StrToFloatEx(text, *RegionalSettings()); }

int StrToIntDefEx(std::string_view text, int defaultValue, const FormatSettings& fs) {
    int value = 0;
    if (TryStrToInt(text, value)) return value;
    // Text with foreign characters gets the default at once; otherwise "12 kg" would lose its
    // letters below and pass as 12.
    if (!IsNumberText(text, fs)) return defaultValue;
    std::string kept;
    for (char c : text)
        if (KeptInNumber(c)) kept += c;
    // Blanks used for grouping are gone by now: "1 234" is retried as "1234".
    return TryStrToInt(kept, value) ? value : defaultValue;
}

int StrToIntDefEx(std::string_view text, int defaultValue) {
    return StrToIntDefEx(text, defaultValue, *RegionalSettings());
}

std::string DurationToStr(bool showMilliseconds, bool showSeconds, TDateTime duration) {
    const std::string sign = duration < 0 ? "-" : "";
    const TDateTime length = duration < 0 ? -duration : duration;
    int64_t ms = TimeOfDayMs(length);
    // Parts are cut off, not rounded as in DateTimeToHourMin.
    const int64_t hours = ms / 3'600'000, minutes = ms / 60'000 % 60, seconds = ms / 1000 % 60;
    ms %= 1000;
    int y = 0, m = 0, d = 0;
    if (const int64_t days = DatePart(length); days >= 1) {
        // Whole days as calendar offsets from 1900-01-01.
        const DateTimeParts p = DecodeDateTime(static_cast<double>(days + 2));
        y = p.year - 1900;
        m = p.month - 1;
        d = p.day - 1;
    }
    const std::string clock = std::to_string(hours) + ":" + ZeroPadded(minutes, 2);
    std::string out = sign;
    // Leading zero parts are left out, but zeros after the first part written stay, so 31 days
    // start with "1-0".
    if (y != 0)
        out += std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + " " + clock;
    else if (m != 0)
        out += std::to_string(m) + "-" + std::to_string(d) + " " + clock;
    else if (d != 0)
        out += std::to_string(d) + " " + clock;
    else
        out += clock;
    // Milliseconds bring the seconds with them even when showSeconds is false, as in
    // "1:02:12,345".
    if (showMilliseconds || showSeconds) out += ":" + std::to_string(seconds);
    if (showMilliseconds) out += "," + std::to_string(ms);
    return out;
}

}  // namespace kx
