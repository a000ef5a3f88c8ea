#pragma once
// Stored property values by data type: their display text, boolean texts,
// comparison, arithmetic, one-step moves and the cutting and joining of
// interval values. Values are wire texts ("." decimals, "yyyy-mm-dd
// hh:nn:ss"); display texts follow the regional settings.
//
// Data types: 1 integer, 2 float, 3 date, 4 time, 5 date and time,
// 6 boolean; any other number is text. Kind 2 is an interval (a start and
// an end value).
#include <array>
#include <string>
#include <string_view>

namespace kx {

// The formats of these routines; written once at start, read by any thread.
struct TValueFormats {
    std::string DateFormat;          // empty: the regional short date format
    std::string TimeFormat = "H:mm";
    std::string FloatFormat = "#0.00";
    std::array<std::string, 2> BoolTexts;  // false, true; empty unless set
};
TValueFormats& ValueFormats();

// 0/1, the true and false texts of ValueFormats (lower-cased), "true" and
// "false"; anything else raises EConvertError "Invalid text format for
// boolean. \"<text>\"".
bool TextToBool(std::string_view text);
// An empty text and every text TextToBool refuses give defaultValue.
bool TextToBoolDef(std::string_view text, bool defaultValue);

// Data types 3 to 12, 14 and 16 have no unit.
bool DataTypeHasNoUnit(int dataType);

void FormatPropertyValue(std::string_view value, int dataType, int kind, bool raw, std::string& result);
// The value, for an interval " - " and its end, then " (unit)" where the
// type has a unit.
void FormatPropertyValueText(std::string_view value, std::string_view valueTo, std::string_view unitText,
                             int dataType, int kind, std::string& result);

// <0, 0, >0 by data type; the end values break ties.
int ComparePropertyValues(std::string_view a, std::string_view aEnd, std::string_view b, std::string_view bEnd,
                          int dataType, int kind, int lenA, int lenB);

void AddPropertyValues(std::string_view a, std::string_view b, int dataType, std::string& result);
void SubtractPropertyValues(std::string_view a, std::string_view b, int dataType, std::string& result);
// The value moved by count steps of its own precision (1, a day, 10^-k).
void StepPropertyValue(int dataType, std::string_view value, int count, std::string& result);

// Cuts cutFrom..cutTo out of from..to when it lies strictly inside:
// from..to keeps the part before, secondFrom..secondTo gets the part after.
bool SplitPropertyInterval(int dataType, std::string_view cutFrom, std::string_view cutTo, std::string& from,
                           std::string& to, std::string& secondFrom, std::string& secondTo);
// Joins a..b into from..to when they overlap or touch within one step.
bool MergePropertyIntervals(int dataType, std::string_view a, std::string_view b, std::string& from,
                            std::string& to);

// "object" 0 ... "relation" 6, exact; anything else 0.
int RecordKindFromName(std::string_view name);

}  // namespace kx
