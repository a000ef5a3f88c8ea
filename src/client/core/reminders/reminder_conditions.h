#pragma once
// The row conditions of the reminders manager's list: a condition on one of
// its ten columns, the list's text form (the desktop's RowFilter value) and
// the test of a row against the list.
//
// The text is Base64 of one line per condition, CR LF between them, each
// line four quoted items: "FieldIdx=1","Op=4","Type=0","Data=invoice".
// Dates and numbers are written in the wire form ("yyyy-mm-dd hh:nn:ss",
// "." decimals), whatever the locale; the locale forms that older desktops
// wrote are read as well.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/session/session_info.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"

namespace kx {

// The manager's columns that take conditions.
enum THeadColumn : int32_t {
    kHeadSubject = 1, kHeadFrom = 3, kHeadTo = 4, kHeadSent = 5, kHeadDeliverAt = 6, kHeadReceived = 7,
    kHeadPriority = 8, kHeadMsgKind = 9,
};
inline constexpr int kHeadColumnCount = 10;

enum class THeadOp : uint8_t { Equal = 0, NotEqual = 1, Greater = 2, Less = 3, Contains = 4 };
enum class THeadValueType : uint8_t { Text = 0, DateTime = 1, Float = 2, Integer = 3 };

struct THeadColCondition {
    int32_t FieldIdx = 0;
    uint8_t Op = 0;
    uint8_t ValueType = 0;
    // Only the value the type names is meaningful.
    std::string Text;
    TDateTime Date = 0;
    double Number = 0;
    int32_t Integer = 0;
};

using THeadConditionsList = std::vector<THeadColCondition>;

// The empty list is the empty text.
std::string ConditionsToText(const THeadConditionsList& list);
// Appends the conditions of text; a line whose numbers or value do not read
// raises EConvertError, the lines before it stay appended.
void ConditionsFromText(THeadConditionsList& list, std::string_view text);
void ConditionsFromText(THeadConditionsList& list, std::string_view text, const FormatSettings& settings);

// The operator texts "=", "<>", ">", "<", "obsahuje"; nothing when the
// operator is not one of them or the value does not read as its type.
std::optional<THeadColCondition> CreateCondition(int32_t fieldIdx, THeadValueType type, std::string_view valueText,
                                                 std::string_view opText);
std::optional<THeadColCondition> CreateCondition(int32_t fieldIdx, THeadValueType type, std::string_view valueText,
                                                 std::string_view opText, const FormatSettings& settings);
// The operator's text for the dialog, "" for none.
std::string HeadOpText(uint8_t op);

// Whether the row meets every condition; shownKind is the message kind word
// the list shows for the row (column 9).
bool RowMatches(const THeadConditionsList& list, const TReminderData& row, std::string_view shownKind);

}  // namespace kx
