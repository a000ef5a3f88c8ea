/*
 * Turns plan items into readable sentences built from language constants. DescribePlan calls
 * DescribePlanItem for each item, which parses days, months, time and count into an ItemWords and
 * hands it to the function for the item's first letter. Those functions choose a constant by the
 * count and by whether the item covers all days, Monday to Friday or chosen days, then fill in the
 * pieces. The shift wording is added last. Items that lack days or months give an error text in
 * place of a sentence, so nothing is thrown for them.
 */
#include "common/templates/schedules/plan_description.h"

#include <array>
#include <cstdlib>

#include "common/language/language_manager.h"
#include "common/templates/schedules/plan_code.h"
#include "common/templates/schedules/plan_code_time.h"
#include "common/text/date_format.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {

namespace {

constexpr size_t kMaxDescription = 256;

// Indexed by the bit numbers of ParsePlanDays, so Sunday has to stay first here and in the
// abbreviations.
constexpr std::array<const char*, 7> kDayNames{"STR_SUNDAY",   "STR_MONDAY", "STR_TUESDAY", "STR_WEDNESDAY",
                                               "STR_THURSDAY", "STR_FRIDAY", "STR_SATURDAY"};
constexpr std::array<const char*, 7> kDayAbbreviations{"STR_ABBR_SUN", "STR_ABBR_MON", "STR_ABBR_TUE",
                                                       "STR_ABBR_WED", "STR_ABBR_THU", "STR_ABBR_FRI",
                                                       "STR_ABBR_SAT"};
// These are not complete constant names: PlanMonthsToWords appends "2" or "3" for the word form,
// giving for example "STR_MAY3".
constexpr std::array<const char*, 12> kMonthStems{"STR_JANUARY", "STR_FEBRUARY", "STR_MARCH",     "STR_APRIL",
                                                  "STR_MAY",     "STR_JUNE",     "STR_JULY",      "STR_AUGUST",
                                                  "STR_SEPTEMBER", "STR_OCTOBER", "STR_NOVEMBER", "STR_DECEMBER"};
// Indexed by the count minus 1, so count 5 means the last one in the month.
constexpr std::array<const char*, 5> kOrdinals{"STR_FIRST", "STR_SECOND", "STR_THIRD", "STR_FOURTH", "STR_LAST"};

std::string Word(std::string_view name) { return LangConst(name); }

std::string ApplyCase(const std::string& text, int caseMode) {
    switch (caseMode) {
    case 0: return LowerCaseUser(text);
    case 1: {
        if (text.empty()) return text;
        // The cut falls after the first character, not the first byte, so a multi-byte letter
        // stays whole.
        const size_t cut = Utf8PrefixBytes(text, 1);
        return text.substr(0, cut) + LowerCaseUser(text.substr(cut));
    }
    case 2: return UpperCaseUser(text);
    default: return text;
    }
}

// Names of the set bits, walked from the highest down and each put in front,
// so the list reads from the lowest and the and/or word stands before the
// last name.
template <size_t N>
std::string ListInWords(unsigned set, const std::array<std::string, N>& names, std::string_view firstSeparator) {
    std::string text, separator = Word(firstSeparator);
    // For Monday, Tuesday and Wednesday the text grows from "Wednesday" to "Tuesday and Wednesday"
    // and then "Monday, Tuesday and Wednesday", if the words are English. The first separator is
    // used once, after which the plain one takes over. The test i-- > 0 lets the unsigned index
    // reach 0 without wrapping.
    for (size_t i = N; i-- > 0;) {
        if (!(set & (1u << i))) continue;
        if (!text.empty()) {
            text = separator + text;
            separator = Word("STR_WORD_SEPARATOR");
        }
        text = names[i] + text;
    }
    return text;
}

// a and b with one blank between when both are there.
std::string Join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return a + " " + b;
}

// The pieces of one item that every sentence uses.
struct ItemWords {
    // Held in lower case, because the letter switch, the closing "d" and ShiftWords compare it
    // directly.
    std::string item;
    uint8_t days = 0;
    uint16_t months = 0;
    // time stays empty for an item ending in "d", daysText for all days, and monthsClause for all
    // twelve months; Join then leaves out the blank.
    std::string time, daysText, shift, monthsClause;
    int count = 1;

    // The sets are compared, not the words, so an item naming Monday to Friday one by one is
    // worded like "work".
    bool allDays() const { return days == 127; }
    bool workDays() const { return days == 62; }
    // Row of a (all days, Work, chosen days) triple.
    template <class T>
    const T& byDays(const T& any, const T& work, const T& some) const {
        // Returns a reference to one of the arguments. Callers passing literals must use or copy
        // it within the same expression, as DescribeE and DescribeF do.
        return allDays() ? any : workDays() ? work : some;
    }
};

// The time window comes from the start of wholeCode, not from this item, so a code beginning
// "T08:00-17:00" supplies the window for its A items. An end without a readable start is ignored.
std::string DescribeA(const ItemWords& w, std::string_view wholeCode) {
    if (w.item.size() >= 5 && w.item.substr(w.item.size() - 5) == "00:00") return Word("STR_INVALIDPLAN");
    const std::string code = AsciiLowerCase(wholeCode);
    const auto from = ParsePlanTimeFrom(code), to = ParsePlanTimeTo(code);
    std::string text;
    if (from && to)
        text = LangFormat("STR_TIMELYTO", {PlanTimeToText(*from), w.time, PlanTimeToText(*to)});
    else if (from)
        text = LangFormat("STR_TIMELYFROM", {PlanTimeToText(*from), w.time});
    else
        text = LangFormat("STR_TIMELY", {w.time});
    if (!w.daysText.empty()) text = Join(text, Join(Word("STR_INTHEDAYS"), w.daysText));
    return Join(text, w.monthsClause);
}

// B, I and J: the same rows with the day, month or year constants.
std::string DescribeEvery(const ItemWords& w, const std::array<std::string, 6>& rows) {
    // rows: any 1, work 1, some 1, any N, work N, some N
    std::string text;
    // Zero and negative counts use the wording without a number too. "b003workyear08:00" has count
    // 3 and set 62, so it takes row 4, "STR_XWORKDAY".
    if (w.count <= 1) {
        text = w.allDays() ? LangFormat(rows[0], {w.time})
               : w.workDays() ? LangFormat(rows[1], {w.time})
                              : LangFormat(rows[2], {w.daysText, w.time});
    } else {
        text = w.allDays() ? LangFormat(rows[3], {w.count, w.time})
               : w.workDays() ? LangFormat(rows[4], {w.count, w.time})
                              : LangFormat(rows[5], {w.count, w.time, w.daysText});
    }
    return Join(text, w.monthsClause);
}

std::string DescribeC(const ItemWords& w) {
    // The range protects the index into kOrdinals. An item outside it is shown as its lower-case
    // code.
    if (w.count < 1 || w.count > 5) return w.item;
    const std::string months =
        w.months == 4095 ? Word("STR_INALLMONTHS") : PlanMonthsToWords(w.item, true, 0);
    return LangFormat("STR_WEEKINMONTH", {Word(kOrdinals[w.count - 1]), w.daysText, months, w.time});
}

// The sign of the day selects the wording: positive days use the plain month constants, others the
// "STR_OFF" ones with the absolute value. An unreadable day counts as 0 and so also takes the
// "STR_OFF" branch.
std::string DescribeE(const ItemWords& w) {
    const int dayNo = PlanItemNumber(w.item, 2, 3).value_or(0);
    const int day = std::abs(dayNo);
    const bool allMonths = w.months == 4095;
    const std::string months2 = allMonths ? std::string() : PlanMonthsToWords(w.item, false, 0);
    const std::string months3 = allMonths ? std::string() : PlanMonthsToWords(w.item, true, 0);
    const std::string kind = w.byDays<std::string>("ANYDAY", "WORKDAY", "SOMEDAY");
    const bool some = !w.allDays() && !w.workDays();
    if (dayNo > 0) {
        if (allMonths)
            return some ? LangFormat("STR_EVERYMONTHSOMEDAY", {day, w.time, w.daysText})
                        : LangFormat("STR_EVERYMONTH" + kind, {day, w.time});
        return some ? LangFormat("STR_SOMEMONTHSOMEDAY", {day, months2, w.time, w.daysText})
                    : LangFormat("STR_SOMEMONTH" + kind, {day, months2, w.time});
    }
    const std::string group = allMonths ? "STR_OFFEVERYMONTH" : "STR_OFFSOMEMONTH";
    if (day == 1 || day == 2) {
        // The constant's name is put together from parts: day -1 on working days in some months
        // gives "STR_OFFSOMEMONTH" + "LAST" + "WORKDAY". Days -1 and -2 have names of their own
        // and therefore pass no day number.
        const std::string name = group + (day == 1 ? "LAST" : "SEMIFINAL") + kind;
        if (allMonths)
            return some ? LangFormat(name, {w.time, w.daysText}) : LangFormat(name, {w.time});
        return some ? LangFormat(name, {months2, w.time, w.daysText}) : LangFormat(name, {months3, w.time});
    }
    if (allMonths)
        return some ? LangFormat(group + kind, {day, w.time, w.daysText}) : LangFormat(group + kind, {day, w.time});
    return some ? LangFormat(group + kind, {day, months2, w.time, w.daysText})
                : LangFormat(group + kind, {day, months2, w.time});
}

std::string DescribeF(const ItemWords& w) {
    const auto settings = RegionalSettings();
    // An item whose date can't be read shows today's date, the fallback of ParsePlanItemDate.
    const std::string date = FormatDateTime(settings->shortDateFormat, ParsePlanItemDate(w.item), *settings);
    const std::string name = "STR_SINGLEPLAN" + w.byDays<std::string>("ANYDAY", "WORKDAY", "SOMEDAY");
    return w.allDays() || w.workDays() ? LangFormat(name, {date, w.time})
                                       : LangFormat(name, {date, w.time, w.daysText});
}

// The order must match the row numbers used in DescribeEvery: three rows for a count of 1, then
// three for larger counts, each as all days, working days, chosen days.
std::array<std::string, 6> EveryRows(const std::string& unit) {
    return {"STR_BY" + unit, "STR_BY" + unit + "WORKDAY", "STR_BY" + unit + "SOMEDAY",
            "STR_BYOTHER" + unit, "STR_BYOTHER" + unit + "WORKDAY", "STR_BYOTHER" + unit + "SOMEDAY"};
}

// Expects lower-case text. withNext supplies a wording for items that carry no shift word.
std::string ShiftWords(std::string_view item, bool withNext) {
    if (item.find("aft") != std::string_view::npos) return Word("STR_CORRAFT");
    if (item.find("bef") != std::string_view::npos) return Word("STR_CORRBEF");
    return withNext ? Word("STR_CORRNEXT") : std::string();
}

}  // namespace

// andList chooses only the word before the last name; earlier names are parted by the plain
// separator. The names follow bit order, whatever their order in the item.
std::string PlanDaysToWords(std::string_view item, bool shortNames, bool andList, int caseMode) {
    std::array<std::string, 7> names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = Word(shortNames ? kDayAbbreviations[i] : kDayNames[i]);
    return ApplyCase(ListInWords(ParsePlanDays(item), names, andList ? "STR_AND_SEPARATOR" : "STR_OR_SEPARATOR"),
                     caseMode);
}

std::string PlanMonthsToWords(std::string_view item, bool thirdForm, int caseMode) {
    std::array<std::string, 12> names;
    for (size_t i = 0; i < names.size(); ++i) names[i] = Word(std::string(kMonthStems[i]) + (thirdForm ? "3" : "2"));
    return ApplyCase(ListInWords(ParsePlanMonths(item), names, "STR_AND_SEPARATOR"), caseMode);
}

// The checks run in a fixed order and the first failure gives the text: empty item, no days, no
// months. Past the first check, front() and back() are valid.
std::string DescribePlanItem(std::string_view item, char editorMode, std::string_view wholeCode) {
    ItemWords w;
    w.item = AsciiLowerCase(item);
    if (w.item.empty()) return Word("STR_INVALIDPLAN");
    w.days = ParsePlanDays(w.item);
    if (w.days == 0) return Word("STR_INVALIDPLANDAYS");
    w.months = ParsePlanMonths(w.item);
    if (w.months == 0) return Word("STR_INVALIDPLANMONTHS");
    // Taking the maximum with 5 before subtracting keeps the unsigned start from wrapping; an item
    // shorter than five characters is taken whole. The text is not checked to be a time.
    if (w.item.back() != 'd') w.time = LangFormat("STR_INTIME", {w.item.substr(std::max<size_t>(w.item.size(), 5) - 5)});
    if (w.workDays()) w.daysText = Word("STR_WORKDAYS");
    else if (!w.allDays()) w.daysText = PlanDaysToWords(w.item, false, true, 0);
    if (!w.allDays()) w.shift = ShiftWords(w.item, false);
    if (w.months != 4095) {
        w.monthsClause = Join(Word("STR_INTHEDAYS"), PlanMonthsToWords(w.item, true, 0));
        const char mode = static_cast<char>(std::tolower(static_cast<unsigned char>(editorMode)));
        // Replaces the shift set above, also for all-day items, which have none otherwise. It
        // depends on the editor's mode letter, not on the letter of the item.
        if (mode == 'g' || mode == 'i' || mode == 'j') w.shift = ShiftWords(w.item, true);
    }
    // Items with other text in characters 2-4 fall back to 1: "a08:00" has "08:" there.
    w.count = PlanItemNumber(w.item, 2, 3).value_or(1);
    std::string sentence;
    switch (w.item.front()) {
    case 'a': sentence = DescribeA(w, wholeCode); break;
    case 'b':
        sentence = DescribeEvery(w, {"STR_DAILY", "STR_WORKDAY", "STR_SOMEDAY", "STR_EVERYOTHERDAY",
                                     "STR_XWORKDAY", "STR_SOMEXDAY"});
        break;
    case 'g':
        // The weekly sentence does not mention the days; only time, count and months appear.
        sentence = Join(w.count <= 1 ? LangFormat("STR_BYWEEK", {w.time})
                                     : LangFormat("STR_BYOTHERWEEK", {w.count, w.time}),
                        w.monthsClause);
        break;
    case 'i': sentence = DescribeEvery(w, EveryRows("MONTH")); break;
    case 'j': sentence = DescribeEvery(w, EveryRows("YEAR")); break;
    case 'c': sentence = DescribeC(w); break;
    case 'e': sentence = DescribeE(w); break;
    case 'f': sentence = DescribeF(w); break;
    default: return w.item;
    }
    return Join(sentence, w.shift);
}

std::string DescribePlan(const std::vector<std::string>& items, char editorMode, std::string_view wholeCode) {
    std::string text;
    for (const std::string& item : items) text += "; " + DescribePlanItem(item, editorMode, wholeCode);
    // Every item was added with "; " in front, so the first two characters go.
    if (!text.empty()) text.erase(0, 2);
    // The limit counts characters and is turned into bytes, so the cut can't split a UTF-8
    // sequence.
    return text.substr(0, Utf8PrefixBytes(text, kMaxDescription));
}

}  // namespace kx
