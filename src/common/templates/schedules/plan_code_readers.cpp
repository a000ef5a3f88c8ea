// Readers and writers of the tokens of plan items.
#include <array>
#include <cctype>
#include <cstdio>

#include "common/logging/errors.h"
#include "common/templates/schedules/plan_code.h"
#include "common/templates/schedules/plan_code_time.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// The index is the bit number in a day set, Sunday being bit 0. Monday to Friday is therefore
// 2+4+8+16+32 = 62 and the full week 127.
constexpr std::array<const char*, 7> kDayTokens{"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr std::array<const char*, 12> kMonthTokens{"jan", "feb", "mar", "apr", "may", "jun",
                                                   "jul", "aug", "sep", "oct", "nov", "dec"};

// The token must be in lower case, as only the item is folded. It may stand anywhere in the item.
bool Contains(std::string_view item, std::string_view token) {
    return AsciiLowerCase(item).find(token) != std::string::npos;
}

// Characters first..first+count-1 (1-based) as an integer; nullopt when
// they are not one.
std::optional<int> NumberAt(std::string_view item, size_t first, size_t count) {
    // Blanks around the digits and one leading sign are accepted, so "-01" gives -1. A lone sign,
    // an empty field or any other character gives nullopt.
    if (item.size() < first) return std::nullopt;
    std::string_view part = item.substr(first - 1, count);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    bool negative = false;
    if (!part.empty() && (part.front() == '-' || part.front() == '+')) {
        negative = part.front() == '-';
        part.remove_prefix(1);
    }
    if (part.empty()) return std::nullopt;
    int value = 0;
    for (char c : part) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

bool DigitAt(std::string_view item, size_t pos1) {
    return item.size() >= pos1 && std::isdigit(static_cast<unsigned char>(item[pos1 - 1]));
}

}  // namespace

// Both numbers are read through the shared position i, and the whole text must be used up apart
// from blanks at the ends. "8:05" gives 485; "24:00", "123:00" and "08:00x" give nullopt.
std::optional<int> TryReadPlanTime(std::string_view text) {
    size_t i = 0;
    auto number = [&](int maxDigits) -> std::optional<int> {
        int value = 0, digits = 0;
        while (i < text.size() && digits < maxDigits && std::isdigit(static_cast<unsigned char>(text[i]))) {
            value = value * 10 + (text[i++] - '0');
            ++digits;
        }
        return digits ? std::optional<int>(value) : std::nullopt;
    };
    while (i < text.size() && text[i] == ' ') ++i;
    const auto hours = number(2);
    if (!hours || i >= text.size() || text[i] != ':') return std::nullopt;
    ++i;
    const auto minutes = number(2);
    while (i < text.size() && text[i] == ' ') ++i;
    if (!minutes || i != text.size() || *hours > 23 || *minutes > 59) return std::nullopt;
    return *hours * 60 + *minutes;
}

int ReadPlanTime(std::string_view text) {
    if (const auto t = TryReadPlanTime(text)) return *t;
    throw EConvertError("'" + std::string(text) + "' is not a valid time");
}

std::string_view PlanItemHead(std::string_view item, size_t first, size_t count) {
    return item.size() < first ? std::string_view{} : item.substr(first - 1, count);
}

std::vector<std::string> SplitPlanCode(std::string_view code) {
    std::vector<std::string> items;
    size_t start = 0;
    // The bound includes code.size(), where substr still yields an empty part. The last round sets
    // start to size + 1, which ends the loop.
    while (start <= code.size()) {
        size_t end = code.find(';', start);
        if (end == std::string_view::npos) end = code.size();
        std::string_view item = code.substr(start, end - start);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        // Empty parts are dropped, so "a;;b;" gives two items.
        if (!item.empty()) items.emplace_back(item);
        start = end + 1;
    }
    return items;
}

// "week" and "work" override single day names; otherwise the named days add up, "montue" giving
// 2+4 = 6. The result 0 means that no day is named, and its meaning is up to the caller:
// ConvertPlanItem takes it as all days, DescribePlanItem as an error.
uint8_t ParsePlanDays(std::string_view item) {
    if (Contains(item, "week")) return 127;
    if (Contains(item, "work")) return 62;
    uint8_t days = 0;
    for (size_t i = 0; i < kDayTokens.size(); ++i)
        if (Contains(item, kDayTokens[i])) days |= static_cast<uint8_t>(1u << i);
    return days;
}

// Works like ParsePlanDays with January as bit 0; "year" gives all twelve bits, 4095.
uint16_t ParsePlanMonths(std::string_view item) {
    if (Contains(item, "year")) return 4095;
    uint16_t months = 0;
    for (size_t i = 0; i < kMonthTokens.size(); ++i)
        if (Contains(item, kMonthTokens[i])) months |= static_cast<uint16_t>(1u << i);
    return months;
}

// "aft" wins when both words are present. The numbers 1 and 2 are those PlanShiftToCode writes
// back.
uint8_t ParsePlanShift(std::string_view item) {
    if (Contains(item, "aft")) return 2;
    if (Contains(item, "bef")) return 1;
    return 0;
}

// Reads an unsigned run after the letter, so a minus sign gives 0, whereas PlanItemNumber reads
// fixed columns and keeps the sign.
int ParsePlanCount(std::string_view item) {
    if (item.size() < 2) return 0;
    size_t i = 1;
    const size_t end = item.size() - 1;  // the last character is never read
    while (i < end && (item[i] == ' ' || item[i] == '\t')) ++i;
    int count = 0;
    // Counts are three digits; a longer run is capped instead of overflowing.
    while (i < end && std::isdigit(static_cast<unsigned char>(item[i]))) {
        // Below 100,000,000 one more digit gives at most 999,999,999, which fits an int. Further
        // digits are skipped without being added.
        if (count < 100'000'000) count = count * 10 + (item[i] - '0');
        ++i;
    }
    return count;
}

// A closing "d" stands for the default time. Otherwise the last five characters must be a time, so
// a one-digit hour needs a blank or zero before it: "mon 8:05" works, while "mon8:05" leaves
// "n8:05" and raises EConvertError.
int PlanItemTime(std::string_view item) {
    if (!item.empty() && (item.back() == 'd' || item.back() == 'D')) return kDefaultPlanTime;
    const std::string_view text = item.size() < 4 ? std::string_view{} : item.substr(item.size() < 5 ? 0 : item.size() - 5);
    return ReadPlanTime(text);
}

// The digit test separates a window from an item that goes on with names. "a08:00-17:00" gives 480
// here and 1020 from ParsePlanTimeTo.
std::optional<int> ParsePlanTimeFrom(std::string_view item) {
    if (item.size() <= 5 || !DigitAt(item, 2)) return std::nullopt;
    return TryReadPlanTime(PlanItemHead(item, 2, 5));
}

std::optional<int> ParsePlanTimeTo(std::string_view item) {
    // The length test comes first and keeps item[6] in range; a full window takes the letter plus
    // 11 characters.
    if (item.size() <= 11 || !DigitAt(item, 2) || item[6] != '-') return std::nullopt;
    return TryReadPlanTime(PlanItemHead(item, 8, 5));
}

// Fixed columns: year in 2-5, month in 7-8, day in 10-11, as in "f2024-03-15". The characters
// between them are not checked. A part that can't be read, or a date that can't be encoded, yields
// today's date instead of an error.
TDateTime ParsePlanItemDate(std::string_view item) {
    const auto year = NumberAt(item, 2, 4), month = NumberAt(item, 7, 2), day = NumberAt(item, 10, 2);
    TDateTime date = 0;
    if (year && month && day && TryEncodeDate(*year, *month, *day, date)) return date;
    return static_cast<double>(DatePart(Now()));
}

std::optional<int> PlanItemNumber(std::string_view item, size_t first, size_t count) {
    return NumberAt(item, first, count);
}

// Writes the names in bit order from Sunday, so 6 gives "montue" and 127 all seven names rather
// than "week". ParsePlanDays reads the same set back.
std::string PlanDaysToCode(uint8_t days) {
    std::string code;
    for (size_t i = 0; i < kDayTokens.size(); ++i)
        if (days & (1u << i)) code += kDayTokens[i];
    return code;
}

std::string PlanMonthsToCode(uint16_t months) {
    std::string code;
    for (size_t i = 0; i < kMonthTokens.size(); ++i)
        if (months & (1u << i)) code += kMonthTokens[i];
    return code;
}

std::string PlanShiftToCode(uint8_t shift) {
    // The capitals do no harm on reading, since ParsePlanShift ignores case.
    return shift == 1 ? "Bef" : shift == 2 ? "Aft" : "";
}

std::string PlanTimeToText(int minutes) {
    char buf[16];
    // The remainder by 100 keeps the hours to two digits; 510 gives "08:30".
    std::snprintf(buf, sizeof buf, "%02d:%02d", (minutes / 60) % 100, minutes % 60);
    return buf;
}

std::string PlanCountToCode(int count) {
    // Values from 0 to 99 are padded to three digits, because PlanItemNumber reads the count from
    // characters 2-4: 7 gives "007". Other values are written as they are.
    if (count < 0 || count >= 100) return std::to_string(count);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", count);
    return buf;
}

}  // namespace kx
