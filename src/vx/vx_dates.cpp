/*
 * Reads and writes ISO 8601 texts for date-time values. The parser moves one position through the
 * text with ReadDigits and Expect, and leaves at the first mismatch. The formatter splits a value
 * into its parts and asks the system's time zone rules for the offset to append.
 */
#include "vx/vx_dates.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace vx {
namespace {

// Takes exactly count digits; on failure neither pos nor out changes.
bool ReadDigits(std::string_view text, size_t& pos, size_t count, int& out) {
    if (pos + count > text.size())
        return false;
    int v = 0;
    for (size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    pos += count;
    return true;
}

bool Expect(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c)
        return false;
    ++pos;
    return true;
}

// Seconds east of UTC of local time at the given UTC instant.
long LocalOffsetAt(time_t utc) {
    struct tm local {};
    localtime_r(&utc, &local);
    // Includes summer time: in Central Europe 3600 in winter and 7200 in summer.
    return local.tm_gmtoff;
}

// The value as seconds since 1970 read as UTC (for local values: the wall time).
double WallSeconds(kx::TDateTime value) { return (value - kx::kUnixDateDelta) * 86400.0; }

}  // namespace

bool ParseIsoDateTime(std::string_view text, kx::TDateTime& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    size_t pos = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    if (!ReadDigits(text, pos, 4, year) || !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, month) ||
        !Expect(text, pos, '-') || !ReadDigits(text, pos, 2, day))
        return false;
    kx::TDateTime date = 0, time = 0;
    // Digits alone are not enough; a date that the calendar lacks is refused here.
    if (!kx::TryEncodeDate(year, month, day, date))
        return false;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!ReadDigits(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, minute) ||
            !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, second))
            return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            size_t start = pos;
            // The first three decimals count and later ones add 0: ".5" gives 500, ".1239" gives
            // 100 + 20 + 3 = 123.
            int scale = 100;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                msec += (text[pos] - '0') * scale;
                scale /= 10;
                ++pos;
            }
            // A point without digits after it is refused.
            if (pos == start)
                return false;
        }
    }
    // For a text with a date only, all parts are still 0, which gives midnight.
    if (!kx::TryEncodeTime(hour, minute, second, msec, time))
        return false;
    bool zoned = false;
    long zoneSeconds = 0;
    if (pos < text.size() && text[pos] == 'Z') {
        zoned = true;
        ++pos;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        int zh = 0, zm = 0;
        if (!ReadDigits(text, pos, 2, zh) || !Expect(text, pos, ':') || !ReadDigits(text, pos, 2, zm))
            return false;
        zoned = true;
        // "-01:30" gives -(3600 + 1800) = -5400.
        zoneSeconds = sign * (zh * 3600L + zm * 60L);
    }
    // Anything left over makes the whole text invalid.
    if (pos != text.size())
        return false;
    kx::TDateTime result = kx::CombineDateTime(date, time);
    if (zoned) {
        double utc = WallSeconds(result) - zoneSeconds;
        time_t utcSeconds = static_cast<time_t>(std::floor(utc));
        result += LocalOffsetAt(utcSeconds) / 86400.0;
    }
    value = result;
    return true;
}

std::string FormatIsoDateTime(kx::TDateTime value) {
    kx::DateTimeParts p = kx::DecodeDateTime(value);
    // The local wall time read as UTC, minus a first guess of the offset, is
    // the instant whose offset applies.
    double wall = WallSeconds(value);
    // floor rounds down before 1970 as well, where the cast alone would round towards zero.
    long offset = LocalOffsetAt(static_cast<time_t>(std::floor(wall)));
    // The second step matters near a clock change. When Central European summer time starts at
    // 01:00 UTC, a wall time of 01:30 that night first gives 7200; taking that off leads to 23:30
    // UTC the day before, where 3600 applies, so the text ends in +01:00.
    offset = LocalOffsetAt(static_cast<time_t>(std::floor(wall - offset)));
    char sign = offset < 0 ? '-' : '+';
    // The sign is printed separately, so the divisions need a positive number: -12600 becomes "-",
    // 3 and 30, thus "-03:30".
    long a = offset < 0 ? -offset : offset;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d%c%02ld:%02ld", p.year, p.month, p.day, p.hour,
                  p.minute, p.second, p.msec, sign, a / 3600, (a / 60) % 60);
    return buf;
}

std::string FormatIsoDate(kx::TDateTime value) {
    // The time of day is dropped and no offset is written.
    kx::DateTimeParts p = kx::DecodeDateTime(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.year, p.month, p.day);
    return buf;
}

}  // namespace vx
