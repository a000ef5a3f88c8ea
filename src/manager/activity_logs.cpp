#include "manager/activity_logs.h"

#include <charconv>
#include <filesystem>

#include "common/text/date_time_utils.h"
#include "common/text/time_utils.h"

namespace kx::mngr {
namespace {

// The whole text as an integer.
bool ToInt(std::string_view text, int& value) {
    value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

int IntOrZero(std::string_view text) {
    int value = 0;
    return ToInt(text, value) ? value : 0;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    for (size_t at = line.find(';'); at != std::string_view::npos; at = line.find(';', from)) {
        fields.push_back(line.substr(from, at - from));
        from = at + 1;
    }
    fields.push_back(line.substr(from));
    if (!fields.empty() && fields.back().empty()) fields.pop_back();
    return fields;
}

std::string JoinFrom(const std::vector<std::string_view>& fields, size_t first) {
    std::string text;
    for (size_t i = first; i < fields.size(); ++i) {
        if (i > first) text += ';';
        text.append(fields[i]);
    }
    return text;
}

// "a-b[-c]" into up to count integers (0 where not a number).
void DashInts(std::string_view field, int* out, int count) {
    for (int i = 0; i < count; ++i) {
        const size_t dash = field.find('-');
        out[i] = IntOrZero(field.substr(0, dash));
        field = dash == std::string_view::npos ? std::string_view() : field.substr(dash + 1);
    }
}

std::string_view Part(std::string_view text, size_t from, size_t count) {
    return from < text.size() ? text.substr(from, count) : std::string_view();
}

int Digits(std::string_view text) {
    while (!text.empty() && text.front() == '0' && text.size() > 1) text.remove_prefix(1);
    return IntOrZero(text);
}

}  // namespace

std::vector<std::string> SplitLogLines(std::string_view bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\r') {
            lines.push_back(std::move(line));
            line.clear();
        } else if (c != '\n') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

bool ParseShortLine(std::string_view line, bool databaseMark, TLogEntry& entry) {
    entry = {};
    const size_t first = line.find(';');
    if (first == std::string_view::npos) return false;
    entry.Time = IsoStrToDateTime(line.substr(0, first));
    const size_t second = line.find(';', first + 1);
    if (second == std::string_view::npos) return true;
    entry.Type = IntOrZero(line.substr(first + 1, second - first - 1));
    entry.Text = std::string(line.substr(second + 1));
    entry.Database = databaseMark && entry.Text.starts_with("... ");
    return true;
}

TDateTime JournalTimeStamp(std::string_view field) {
    const size_t blank = field.find(' ');
    if (blank == std::string_view::npos) return 0;
    const std::string_view date = field.substr(0, blank), time = field.substr(blank + 1);
    TDateTime day = 0, clock = 0;
    if (!TryEncodeDate(Digits(Part(date, 0, 4)), Digits(Part(date, 5, 2)), Digits(Part(date, 8, 2)), day) ||
        !TryEncodeTime(Digits(Part(time, 0, 2)), Digits(Part(time, 3, 2)), Digits(Part(time, 6, 2)), 0, clock))
        return 0;
    return CombineDateTime(day, clock);
}

bool ParseJournalLine(std::string_view line, TJournalEntry& entry) {
    entry = {};
    const std::vector<std::string_view> f = SplitFields(line);
    if (f.size() > 2) {
        entry.Time = JournalTimeStamp(f[0]);
        int type = 0, subType = 0;
        if (!ToInt(f[1], type) || !ToInt(f[2], subType)) return false;
        if (type <= 4) entry.Type = type;
        if (subType <= 9) entry.SubType = subType;
    }
    if (f.size() > 6) {
        if (f[4].find('-') != std::string_view::npos && f[5].find('-') != std::string_view::npos) {
            entry.Extra[0] = IntOrZero(f[3]);
            DashInts(f[4], entry.Extra + 1, 2);
            DashInts(f[5], entry.Extra + 3, 3);
            entry.Text = JoinFrom(f, 6);
        }
    } else {
        entry.Text = JoinFrom(f, 3);
    }
    return true;
}

std::string JournalUser(const std::string& fileName) {
    const std::string stem = std::filesystem::path(fileName).stem().string();
    const size_t bar = stem.rfind('_');
    return bar == std::string::npos ? stem : stem.substr(0, bar);
}

TDateTime JournalPeriodStart(int period, TDateTime now) {
    const TDateTime today = static_cast<TDateTime>(DatePart(now));
    const DateTimeParts p = DecodeDateTime(now);
    switch (period) {
        case 0: return today;
        case 1: return today - (IsoDayOfWeek(now) - 1);
        case 2: return EncodeDate(p.year, p.month, 1);
        default: return 0;
    }
}

bool LogFileBefore(const std::string& a, const std::string& b) {
    auto key = [](const std::string& file) {
        const std::string stem = std::filesystem::path(file).stem().string();
        const size_t bar = stem.find('_');
        return std::make_pair(stem.substr(0, bar), bar == std::string::npos ? 0 : IntOrZero(stem.substr(bar + 1)));
    };
    return key(a) < key(b);
}

}  // namespace kx::mngr
