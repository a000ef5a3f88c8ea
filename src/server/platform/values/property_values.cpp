/*
 * Formats, compares, adds, steps, cuts and joins property values held as text, choosing the rule
 * by data type number. Each operation parses its texts, works on integers or doubles and writes
 * text again; dates pass through as day numbers. Interval cutting and joining build on
 * CompareSingle for order and Stepped for the neighbouring value. Display formatting reads the
 * shared ValueFormats object, as does the parsing of booleans.
 */
#include "server/platform/values/property_values.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "common/logging/errors.h"
#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// IsSteppedType tests a range, so the types that can be stepped must stay contiguous from integer
// to date and time.
constexpr int kTypeInteger = 1, kTypeFloat = 2, kTypeDate = 3, kTypeTime = 4, kTypeDateTime = 5, kTypeBool = 6;
constexpr int kKindInterval = 2;
constexpr int kMaxStepDecimals = 6;

bool IsSteppedType(int type) { return type >= kTypeInteger && type <= kTypeDateTime; }

// When TryStrToInt refuses the text, strtoll reads its leading number: "12abc" gives 12 and a text
// without digits gives 0, so bad input raises no error here.
int64_t IntValue(std::string_view text) {
    int value = 0;
    return TryStrToInt(TrimWhiteSpace(text), value) ? value : std::strtoll(std::string(text).c_str(), nullptr, 10);
}

double DateValue(std::string_view text) { return DEF_DateTimeFormatToDateTime(TrimWhiteSpaceView(text)); }

std::string DateText(double value) { return DateTimeToIsoStr(kDefDateTimeFormat, value); }

// Digits after the decimal point of a dot-decimal text, at most six.
int DecimalPlaces(std::string_view text) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) return 0;
    // Trailing characters that are no digits are not counted, but trailing zeros are: "1.50 " has
    // 2 places and "1." has 0.
    size_t end = text.size();
    while (end > dot + 1 && (text[end - 1] < '0' || text[end - 1] > '9')) --end;
    return std::min<int>(static_cast<int>(end - dot - 1), kMaxStepDecimals);
}

// Removes the binary noise a decimal step leaves behind; halves round away from zero.
double RoundTo(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

int CompareSingle(std::string_view a, std::string_view b, int type) {
    switch (type) {
        case kTypeInteger:
        case kTypeBool: {
            // The difference is taken in 64 bits, since 2000000000 minus -2000000000 would
            // overflow an int.
            const int64_t d = IntValue(a) - IntValue(b);
            return d < 0 ? -1 : (d > 0 ? 1 : 0);
        }
        case kTypeFloat: return Sign(DotStrToFloat(a) - DotStrToFloat(b));
        case kTypeDate:
        case kTypeTime:
        case kTypeDateTime: return Sign(DateValue(a) - DateValue(b));
        default: return CompareTextUser(a, b);
    }
}

// The value moved by count of its own steps (types 1 to 5).
std::string Stepped(int type, std::string_view value, int count) {
    switch (type) {
        case kTypeInteger: return std::to_string(IntValue(value) + count);
        case kTypeFloat: {
            // The written precision sets the step: "2.50" moves by 0.01 to 2.51, while "3" moves
            // by 1 to 4.
            const int k = DecimalPlaces(value);
            return FloatToDEF_FloatStr(RoundTo(DotStrToFloat(value) + count * std::pow(10.0, -k), k));
        }
        case kTypeDate: return DateText(DateValue(value) + count);
        case kTypeTime:
        case kTypeDateTime: {
            const double day = DateValue(value);
            // The step comes from the decimals of the day number, not from seconds or minutes: a
            // day number written as 0.25 moves by 0.01 of a day. With the limit of six places the
            // smallest step is a millionth of a day.
            const int k = DecimalPlaces(FloatToDEF_FloatStr(day));
            return DateText(RoundTo(day + count * std::pow(10.0, -k), k));
        }
        // Booleans and texts have no neighbouring value and come back unchanged.
        default: return std::string(value);
    }
}

// The sign is 1 to add and -1 to subtract. Types without arithmetic return the first operand.
void Combine(std::string_view a, std::string_view b, int type, int sign, std::string& result) {
    switch (type) {
        case kTypeInteger: result = std::to_string(IntValue(a) + sign * IntValue(b)); break;
        case kTypeFloat: result = FloatToDEF_FloatStr(DotStrToFloat(a) + sign * DotStrToFloat(b)); break;
        case kTypeDate:
        case kTypeTime:
        case kTypeDateTime: result = DateText(DateValue(a) + sign * DateValue(b)); break;
        case kTypeBool: result = (TrimWhiteSpace(a) == "1" || TrimWhiteSpace(b) == "1") ? "1" : "0"; break;
        default: result = std::string(a);
    }
}

}  // namespace

// One object for the whole process, created on the first call; the reference lets callers change
// the formats in place.
TValueFormats& ValueFormats() {
    static TValueFormats formats;
    return formats;
}

bool TextToBool(std::string_view text) {
    const std::string trimmed = TrimWhiteSpace(text);
    if (trimmed == "0") return false;
    if (trimmed == "1") return true;
    const std::string lower = LowerCaseUser(text);
    const auto& texts = ValueFormats().BoolTexts;
    // An unset text must be skipped, or an empty value would equal it and count as true.
    if (!texts[1].empty() && lower == LowerCaseUser(texts[1])) return true;
    if (lower == "true") return true;
    if (!texts[0].empty() && lower == LowerCaseUser(texts[0])) return false;
    if (lower == "false") return false;
    throw EConvertError("Invalid text format for boolean. \"" + std::string(text) + "\"");
}

// The early return spares empty values an exception. Only EConvertError is turned into the
// default; other exceptions pass through.
bool TextToBoolDef(std::string_view text, bool defaultValue) {
    if (text.empty()) return defaultValue;
    try {
        return TextToBool(text);
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

bool DataTypeHasNoUnit(int dataType) {
    return (dataType >= 3 && dataType <= 12) || dataType == 14 || dataType == 16;
}

void FormatPropertyValue(std::string_view value, int dataType, int kind, bool raw, std::string& result) {
    // Kind 3 shows its stored text as it is unless raw asks for formatting by data type.
    if (kind == 3 && !raw) {
        result = std::string(value);
        return;
    }
    const TValueFormats& f = ValueFormats();
    const std::string dateFormat = f.DateFormat.empty() ? RegionalSettings()->shortDateFormat : f.DateFormat;
    // Blank numbers and dates stay empty instead of being formatted. A blank boolean still shows
    // the false text, as TextToBoolDef falls back to false.
    const bool blank = TrimWhiteSpaceView(value).empty();
    switch (dataType) {
        case kTypeFloat: result = blank ? std::string() : FormatDotFloatStr(value, f.FloatFormat); break;
        case kTypeDate: result = blank ? std::string() : IsoStrToDisplayStr(value, dateFormat); break;
        case kTypeTime: result = blank ? std::string() : IsoStrToDisplayStr(value, f.TimeFormat); break;
        case kTypeDateTime:
            result = blank ? std::string() : IsoStrToDisplayStr(value, dateFormat + " " + f.TimeFormat);
            break;
        case kTypeBool: result = f.BoolTexts[TextToBoolDef(value, false) ? 1 : 0]; break;
        default: result = std::string(value);
    }
}

void FormatPropertyValueText(std::string_view value, std::string_view valueTo, std::string_view unitText,
                             int dataType, int kind, std::string& result) {
    FormatPropertyValue(value, dataType, kind, false, result);
    if (kind == kKindInterval) {
        std::string end;
        FormatPropertyValue(valueTo, dataType, kind, true, end);
        // An interval with one end missing shows the other alone, without the dash: integers 1 and
        // 5 give "1 - 5", an empty start and 5 give "5".
        if (result.empty()) result = end;
        else if (!end.empty()) result += " - " + end;
    }
    // The unit follows the whole interval once, as in "1 - 5 (mm)", and an empty text gets none.
    if (!DataTypeHasNoUnit(dataType) && !result.empty() && !unitText.empty())
        result += " (" + std::string(unitText) + ")";
}

int ComparePropertyValues(std::string_view a, std::string_view aEnd, std::string_view b, std::string_view bEnd,
                          int dataType, int kind, int lenA, int lenB) {
    if (kind != 3) {
        const int first = CompareSingle(a, b, dataType);
        return first != 0 ? first : CompareSingle(aEnd, bEnd, dataType);
    }
    // For kind 3 two positive lengths decide alone, the shorter first, even when they are equal
    // and the result is 0.
    if (lenA > 0 && lenB > 0) return lenA - lenB;
    // The operands are swapped for stepped types and booleans, so the larger end sorts first:
    // integer ends 5 and 9 give 1, placing a after b. Ends of other types sort ascending as text.
    const int ends = IsSteppedType(dataType) || dataType == kTypeBool ? CompareSingle(bEnd, aEnd, dataType)
                                                                      : CompareSingle(aEnd, bEnd, 0);
    return ends != 0 ? ends : CompareSingle(a, b, 0);
}

void AddPropertyValues(std::string_view a, std::string_view b, int dataType, std::string& result) {
    Combine(a, b, dataType, 1, result);
}

void SubtractPropertyValues(std::string_view a, std::string_view b, int dataType, std::string& result) {
    Combine(a, b, dataType, -1, result);
}

void StepPropertyValue(int dataType, std::string_view value, int count, std::string& result) {
    result = Stepped(dataType, value, count);
}

bool SplitPropertyInterval(int dataType, std::string_view cutFrom, std::string_view cutTo, std::string& from,
                           std::string& to, std::string& secondFrom, std::string& secondTo) {
    if (!IsSteppedType(dataType)) return false;
    // Both comparisons are strict, so a cut that reaches either end of from..to is refused and the
    // outputs stay untouched. Otherwise a part before or after would be empty.
    if (!(CompareSingle(from, cutFrom, dataType) < 0 && CompareSingle(cutTo, to, dataType) < 0)) return false;
    // The old end must be saved before the next line overwrites it. For integers, cutting 4..6 out
    // of 1..10 leaves 1..3 and 7..10.
    secondTo = to;
    to = Stepped(dataType, cutFrom, -1);
    secondFrom = Stepped(dataType, cutTo, 1);
    return true;
}

bool MergePropertyIntervals(int dataType, std::string_view a, std::string_view b, std::string& from,
                            std::string& to) {
    // One step beyond each end lets adjacent intervals join: 4..6 and 7..9 touch because 6 stepped
    // by 1 is 7.
    const std::string bPlus = Stepped(dataType, b, 1);
    const std::string aMinus = Stepped(dataType, a, -1);
    // Here a..b starts at or before from and reaches it or the value just before it. Joining 4..6
    // into 7..9 moves from to 4 and keeps 9, as to only ever grows.
    if (CompareSingle(a, from, dataType) <= 0 && CompareSingle(from, bPlus, dataType) <= 0) {
        from = std::string(a);
        if (CompareSingle(b, to, dataType) > 0) to = std::string(b);
        return true;
    }
    if (CompareSingle(to, b, dataType) > 0 || CompareSingle(to, aMinus, dataType) < 0) return false;
    // Here a..b begins after from and extends the end: joining 4..6 into 1..3 gives 1..6.
    to = std::string(b);
    if (CompareSingle(a, from, dataType) < 0) from = std::string(a);
    return true;
}

int RecordKindFromName(std::string_view name) {
    // The position in this list is the returned number, so the order must not change. An unknown
    // name gives 0 and cannot be told from "object".
    static constexpr std::string_view kNames[] = {"object", "objprop", "objrel", "relprop",
                                                  "class",  "property", "relation"};
    for (int i = 0; i < 7; ++i)
        if (name == kNames[i]) return i;
    return 0;
}

}  // namespace kx
