#include "common/text/date_format.h"

#include <cctype>

#include "common/text/text_case.h"

namespace kx {
namespace {

char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool StartsWithNoCase(std::string_view text, size_t pos, std::string_view what) {
    return text.size() - pos >= what.size() && SameTextAscii(text.substr(pos, what.size()), what);
}

size_t RunLength(std::string_view pattern, size_t pos) {
    size_t n = 1;
    while (pos + n < pattern.size() && Lower(pattern[pos + n]) == Lower(pattern[pos])) ++n;
    return n;
}

class DateTimeWriter {
public:
    DateTimeWriter(TDateTime value, const FormatSettings& s) : value_(value), s_(s), p_(DecodeDateTime(value)) {}

    std::string Write(std::string_view pattern, int depth = 0) {
        std::string out;
        const bool twelveHour = HasAmPm(pattern);
        bool afterHour = false;
        for (size_t i = 0; i < pattern.size();) {
            const char c = pattern[i];
            const char lc = Lower(c);
            if (c == '"' || c == '\'') {
                const size_t close = pattern.find(c, i + 1);
                const size_t end = close == std::string_view::npos ? pattern.size() : close;
                out += pattern.substr(i + 1, end - i - 1);
                i = end + 1;
                continue;
            }
            if (lc == 'a') {
                i += WriteAmPm(pattern, i, out);
                continue;
            }
            if (c == '/') { out += s_.dateSeparator; ++i; continue; }
            if (c == ':') { out += s_.timeSeparator; ++i; continue; }
            if (std::string_view("dmyhnszct").find(lc) == std::string_view::npos) {
                out += c;
                ++i;
                continue;
            }
            const size_t n = RunLength(pattern, i);
            i += n;
            if (lc == 'm' && afterHour) {
                out += n >= 2 ? ZeroPadded(p_.minute, 2) : std::to_string(p_.minute);
                afterHour = false;
                continue;
            }
            afterHour = lc == 'h';
            out += Token(lc, n, twelveHour, depth);
        }
        return out;
    }

private:
    static bool HasAmPm(std::string_view pattern) {
        for (size_t i = 0; i < pattern.size(); ++i)
            if (StartsWithNoCase(pattern, i, "am/pm") || StartsWithNoCase(pattern, i, "a/p") ||
                StartsWithNoCase(pattern, i, "ampm"))
                return true;
        return false;
    }

    size_t WriteAmPm(std::string_view pattern, size_t i, std::string& out) const {
        const bool pm = p_.hour >= 12;
        if (StartsWithNoCase(pattern, i, "am/pm")) {
            out += pm ? "pm" : "am";
            return 5;
        }
        if (StartsWithNoCase(pattern, i, "a/p")) {
            out += pm ? "p" : "a";
            return 3;
        }
        if (StartsWithNoCase(pattern, i, "ampm")) {
            out += pm ? s_.timePMString : s_.timeAMString;
            return 4;
        }
        out += pattern[i];
        return 1;
    }

    std::string Token(char lc, size_t n, bool twelveHour, int depth) {
        switch (lc) {
            case 'd':
                if (n == 1) return std::to_string(p_.day);
                if (n == 2) return ZeroPadded(p_.day, 2);
                if (n == 3) return s_.shortDayNames[DayOfWeek(value_) - 1];
                if (n == 4) return s_.longDayNames[DayOfWeek(value_) - 1];
                return Nested(s_.shortDateFormat, depth);
            case 'm':
                if (n == 1) return std::to_string(p_.month);
                if (n == 2) return ZeroPadded(p_.month, 2);
                if (n == 3) return s_.shortMonthNames[p_.month - 1];
                return s_.longMonthNames[p_.month - 1];
            case 'y': return n <= 2 ? ZeroPadded(p_.year % 100, 2) : ZeroPadded(p_.year, 4);
            case 'h': {
                int hour = p_.hour;
                if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
                return n >= 2 ? ZeroPadded(hour, 2) : std::to_string(hour);
            }
            case 'n': return n >= 2 ? ZeroPadded(p_.minute, 2) : std::to_string(p_.minute);
            case 's': return n >= 2 ? ZeroPadded(p_.second, 2) : std::to_string(p_.second);
            case 'z': return n >= 3 ? ZeroPadded(p_.msec, 3) : std::to_string(p_.msec);
            case 't': return Nested(n == 1 ? s_.shortTimeFormat : s_.longTimeFormat, depth);
            case 'c': {
                std::string out = Nested(s_.shortDateFormat, depth);
                if (TimeOfDayMs(value_) != 0) out += " " + Nested(s_.longTimeFormat, depth);
                return out;
            }
            default: return std::string();
        }
    }

    // The settings' own patterns may not refer to each other without end.
    std::string Nested(const std::string& pattern, int depth) { return depth > 1 ? std::string() : Write(pattern, depth + 1); }

    TDateTime value_;
    const FormatSettings& s_;
    DateTimeParts p_;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    bool AtEnd() const { return pos_ >= text_.size(); }
    size_t Pos() const { return pos_; }
    void SetPos(size_t pos) { pos_ = pos; }

    // Up to maxDigits digits; false when there is none or more follow.
    bool Number(int& value, int& digits, int maxDigits) {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            if (digits == maxDigits) return false;
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        return digits > 0;
    }

    bool Literal(std::string_view what) {
        SkipBlanks();
        if (what.empty() || !StartsWithNoCase(text_, pos_, what)) return false;
        pos_ += what.size();
        return true;
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

enum class DateOrder { DMY, MDY, YMD };

DateOrder OrderOf(const std::string& pattern) {
    for (char c : pattern) {
        switch (Lower(c)) {
            case 'd': return DateOrder::DMY;
            case 'm': return DateOrder::MDY;
            case 'y': return DateOrder::YMD;
            default: break;
        }
    }
    return DateOrder::MDY;
}

int CurrentYear() { return DecodeDateTime(Now()).year; }

// Two-digit years fall within the 50 years before and after this year.
int ExpandYear(int year, int digits) {
    if (digits > 2) return year;
    const int base = CurrentYear() - 50;
    year += base / 100 * 100;
    if (year < base) year += 100;
    return year;
}

bool ScanDate(Scanner& in, TDateTime& date, const FormatSettings& s) {
    int n[3] = {0, 0, 0}, digits[3] = {0, 0, 0};
    if (!in.Number(n[0], digits[0], 4) || !in.Literal(s.dateSeparator) || !in.Number(n[1], digits[1], 4))
        return false;
    int count = 2;
    const size_t mark = in.Pos();
    if (in.Literal(s.dateSeparator) && in.Number(n[2], digits[2], 4))
        count = 3;
    else
        in.SetPos(mark);
    int y = 0, m = 0, d = 0, yDigits = 4;
    const DateOrder order = OrderOf(s.shortDateFormat);
    if (count == 2) {
        y = CurrentYear();
        if (order == DateOrder::MDY || order == DateOrder::YMD) {
            m = n[0];
            d = n[1];
        } else {
            d = n[0];
            m = n[1];
        }
    } else if (order == DateOrder::DMY) {
        d = n[0], m = n[1], y = n[2], yDigits = digits[2];
    } else if (order == DateOrder::MDY) {
        m = n[0], d = n[1], y = n[2], yDigits = digits[2];
    } else {
        y = n[0], m = n[1], d = n[2], yDigits = digits[0];
    }
    return TryEncodeDate(ExpandYear(y, yDigits), m, d, date);
}

bool ScanTime(Scanner& in, TDateTime& time, const FormatSettings& s) {
    int h = 0, n = 0, sec = 0, ms = 0, digits = 0;
    if (!in.Number(h, digits, 2) || !in.Literal(s.timeSeparator) || !in.Number(n, digits, 2)) return false;
    size_t mark = in.Pos();
    if (in.Literal(s.timeSeparator) && in.Number(sec, digits, 2)) {
        mark = in.Pos();
        // A fraction of a second: ".5" is 500 ms.
        if ((in.Literal(".") || in.Literal(s.decimalSeparator)) && in.Number(ms, digits, 3)) {
            for (; digits < 3; ++digits) ms *= 10;
        } else {
            in.SetPos(mark);
        }
    } else {
        in.SetPos(mark);
    }
    const bool am = in.Literal("AM") || in.Literal(s.timeAMString);
    const bool pm = !am && (in.Literal("PM") || in.Literal(s.timePMString));
    if (am || pm) {
        if (h < 1 || h > 12) return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    return TryEncodeTime(h, n, sec, ms, time);
}

}  // namespace

std::string ZeroPadded(int64_t value, size_t width) {
    std::string digits = std::to_string(value);
    return digits.size() >= width ? digits : std::string(width - digits.size(), '0') + digits;
}

std::string FormatDateTime(std::string_view pattern, TDateTime value, const FormatSettings& settings) {
    if (pattern.empty()) pattern = "c";
    return DateTimeWriter(value, settings).Write(pattern);
}

bool TryStrToDateTime(std::string_view text, TDateTime& value, const FormatSettings& settings) {
    Scanner in(text);
    TDateTime date = 0, time = 0;
    if (ScanDate(in, date, settings)) {
        in.SkipBlanks();
        if (in.AtEnd() || (ScanTime(in, time, settings) && (in.SkipBlanks(), in.AtEnd()))) {
            value = CombineDateTime(date, time);
            return true;
        }
    }
    Scanner timeOnly(text);
    if (ScanTime(timeOnly, time, settings) && (timeOnly.SkipBlanks(), timeOnly.AtEnd())) {
        value = time;
        return true;
    }
    return false;
}

}  // namespace kx
