// Items of the earlier plan forms rebuilt in the form the editor writes.
#include <cctype>

#include "common/logging/errors.h"
#include "common/templates/schedules/plan_code.h"
#include "common/templates/schedules/plan_code_time.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// The head count of d, m and w items: characters 2-4, 1 when unreadable.
int HeadCount(std::string_view item) { return PlanItemNumber(item, 2, 3).value_or(1); }

// Day and month of a short date "dd.mm" (also "-" or "/" between).
std::pair<int, int> ShortDayMonth(std::string_view text) {
    const size_t sep = text.find_first_of(".-/");
    auto number = [](std::string_view part) {
        int value = 0;
        if (part.empty() || part.size() > 2) return 0;
        for (char c : part) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    if (sep != std::string_view::npos) {
        std::string_view rest = text.substr(sep + 1);
        while (!rest.empty() && (rest.back() == '.' || rest.back() == ' ')) rest.remove_suffix(1);
        const int day = number(text.substr(0, sep)), month = number(rest);
        // A leap year, so that 29.02 is a date.
        if (month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(2000, month)) return {day, month};
    }
    throw EConvertError("'" + std::string(text) + "' is not a valid date");
}

}  // namespace

// Rebuilds one item in the layout that DescribePlanItem and the readers expect: letter and fixed
// columns, day names, month names, shift, then the time in the last five characters.
// "d003mon08:00" becomes "B003", "mon", all twelve month names and "08:00". An empty item or an
// unknown letter gives an empty string; a y item with an unreadable date raises EConvertError.
std::string ConvertPlanItem(std::string_view item) {
    const std::string lower = AsciiLowerCase(item);
    if (lower.empty()) return {};
    const char letter = lower.front();
    // These letters already have the current layout, so only their case changes.
    if (std::string_view("abcefgij").find(letter) != std::string_view::npos) return lower;
    uint16_t months = ParsePlanMonths(lower);
    std::string head;
    switch (letter) {
    case 't':
        head = "T";
        // With a "-" as seventh character the whole window is copied, 11 characters such as
        // "08:00-17:00"; otherwise just the five of the start time.
        if (lower.size() >= 6 && std::isdigit(static_cast<unsigned char>(lower[1])))
            head += PlanItemHead(lower, 2, lower.size() > 11 && lower[6] == '-' ? 11 : 5);
        break;
    case 'h': head = "B001"; break;
    case 'd': head = "B" + PlanCountToCode(HeadCount(lower)); break;
    // Weeks are counted in days: "w002" gives "B014".
    case 'w': head = "B" + PlanCountToCode(7 * HeadCount(lower)); break;
    case 'm': head = "C" + PlanCountToCode(HeadCount(lower)); break;
    case 'y': {
        const auto [day, month] = ShortDayMonth(PlanItemHead(lower, 2, 5));
        head = "E" + PlanCountToCode(day);
        // A yearly date becomes a day of the month limited to one month: "29.02" gives "E029" and
        // bit 1, February. This replaces the months parsed above.
        months = static_cast<uint16_t>(1u << (month - 1));
        break;
    }
    default: return {};
    }
    const uint8_t days = ParsePlanDays(lower);
    const std::string_view tail = lower.size() < 5 ? std::string_view(lower) : std::string_view(lower).substr(lower.size() - 5);
    // No day named means all seven (127) and no month named means all twelve (4095), because
    // DescribePlanItem rejects an item that names none.
    return head + PlanDaysToCode(days ? days : 127) + PlanMonthsToCode(months ? months : 4095) +
           PlanShiftToCode(ParsePlanShift(lower)) + std::string(tail);
}

}  // namespace kx
