/*
 * Keeps reminder row filters: lists of column conditions that are written to Base64 text, read
 * back, built from user input and tested against reminder rows. ConditionsToText and
 * ConditionsFromText are counterparts and must agree on the item names and value forms. ReadValue
 * serves both stored text and typed input; bad stored text raises an exception, while
 * CreateCondition answers bad input with an empty optional. RowMatches then applies the finished
 * conditions to one row.
 */
#include "client/core/reminders/reminder_conditions.h"

#include <algorithm>
#include <iterator>

#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"

namespace kx {

namespace {

// The position is the Op number written into the filter text, and it is cast to THeadOp when
// comparing. Reordering the entries would change the meaning of stored filters: ">" is 2,
// "obsahuje" is 4.
constexpr std::string_view kOpTexts[] = {"=", "<>", ">", "<", "obsahuje"};

// Dates and floats are written independently of the user's locale, so a filter saved under one
// locale reads the same under another.
std::string ValueText(const THeadColCondition& c) {
    switch (static_cast<THeadValueType>(c.ValueType)) {
        case THeadValueType::Text: return c.Text;
        case THeadValueType::DateTime: return FormatDateTime(kDefDateTimeFormat, c.Date, InvariantSettings());
        case THeadValueType::Float: return FloatToDEF_FloatStr(c.Number);
        case THeadValueType::Integer: return std::to_string(c.Integer);
    }
    throw EKxError("Reminder condition of an unknown value type " + std::to_string(c.ValueType));
}

bool IsWireDate(std::string_view text) {
    if (text.size() != 10 && text.size() != 19) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        // Builds the expected character for each position, with '0' standing for a digit; length
        // 10 stops before the blank at index 10. Ranges are not checked, so "2024-99-99" passes.
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (text[i] < '0' || text[i] > '9') : text[i] != want) return false;
    }
    return true;
}

// The wire form first, then the locale's.
bool ReadDate(std::string_view text, TDateTime& value, const FormatSettings& settings) {
    // Once the shape matches, the answer is final: a failed parse returns false and the locale is
    // not tried. A date alone is completed with midnight for the parser.
    if (IsWireDate(text)) {
        try {
            value = DefStrToDateTime(text.size() == 10 ? std::string(text) + " 00:00:00" : std::string(text));
            return true;
        } catch (const EConvertError&) {
            return false;
        }
    }
    return TryStrToDateTime(text, value, settings);
}

bool ReadFloat(std::string_view text, double& value, const FormatSettings& settings) {
    // The invariant form goes first, so a text that both settings accept takes the invariant
    // reading, the one ConditionsToText relies on.
    return TryStrToFloat(text, value, InvariantSettings()) || TryStrToFloat(text, value, settings);
}

// Stores the value text by the condition's type; false when it does not read.
bool ReadValue(THeadColCondition& c, std::string_view text, const FormatSettings& settings) {
    switch (static_cast<THeadValueType>(c.ValueType)) {
        // Text is kept with its blanks, since they count in the comparison; the other types are
        // trimmed before parsing.
        case THeadValueType::Text: c.Text = std::string(text); return true;
        case THeadValueType::DateTime: return ReadDate(TrimWhiteSpaceView(text), c.Date, settings);
        case THeadValueType::Float: return ReadFloat(TrimWhiteSpaceView(text), c.Number, settings);
        case THeadValueType::Integer: {
            int v = 0;
            if (!TryStrToInt(TrimWhiteSpaceView(text), v)) return false;
            c.Integer = v;
            return true;
        }
    }
    return false;
}

// Raises EConvertError naming the item when its text is not an integer, which makes the whole read
// of the filter fail.
int ItemNumber(const StringList& items, std::string_view name) {
    const std::string text = ParamValue(items, name);
    int v = 0;
    if (!TryStrToInt(TrimWhiteSpaceView(text), v))
        throw EConvertError("'" + text + "' is not a valid integer value (" + std::string(name) + ")");
    return v;
}

// An operator outside the four lets the value pass. "Contains" on a date or number column
// therefore filters nothing out.
template <class T>
bool Compare(uint8_t op, const T& value, const T& wanted) {
    switch (static_cast<THeadOp>(op)) {
        case THeadOp::Equal: return value == wanted;
        case THeadOp::NotEqual: return value != wanted;
        case THeadOp::Greater: return value > wanted;
        case THeadOp::Less: return value < wanted;
        default: return true;
    }
}

bool TextMatches(const THeadColCondition& c, std::string_view value) {
    // An empty text is never found.
    if (c.Op == static_cast<uint8_t>(THeadOp::Contains)) return !c.Text.empty() && value.find(c.Text) != value.npos;
    // The type is given explicitly because a string_view and a std::string would not deduce to one
    // T. Greater and Less follow character codes, not the user's alphabet.
    return Compare<std::string_view>(c.Op, value, c.Text);
}

}  // namespace

// Each condition is one line of four named items, and the joined lines are encoded together. An
// empty list gives an empty text, which ConditionsFromText takes as no conditions. An unknown
// value type raises EKxError.
std::string ConditionsToText(const THeadConditionsList& list) {
    std::string lines;
    for (const THeadColCondition& c : list) {
        if (!lines.empty()) lines += "\r\n";
        lines += QuotedPair("FieldIdx=" + std::to_string(c.FieldIdx)) + "," + QuotedPair("Op=" + std::to_string(c.Op)) +
                 "," + QuotedPair("Type=" + std::to_string(c.ValueType)) + "," + QuotedPair("Data=" + ValueText(c));
    }
    return lines.empty() ? std::string() : EncodeBase64(lines);
}

void ConditionsFromText(THeadConditionsList& list, std::string_view text) {
    ConditionsFromText(list, text, *RegionalSettings());
}

// Conditions are appended and the list is not cleared first. If a later line raises, those read
// before it stay in the list.
void ConditionsFromText(THeadConditionsList& list, std::string_view text, const FormatSettings& settings) {
    if (TrimWhiteSpaceView(text).empty()) return;
    std::string decoded;
    if (!TryDecodeBase64(TrimWhiteSpaceView(text), decoded)) throw EConvertError("The row filter is not Base64 text");
    for (const std::string& line : TextLines(decoded)) {
        if (TrimWhiteSpaceView(line).empty()) continue;
        const StringList items = SplitCommaQuoted(line);
        THeadColCondition c;
        c.FieldIdx = ItemNumber(items, "FieldIdx");
        c.Op = static_cast<uint8_t>(ItemNumber(items, "Op"));
        const int type = ItemNumber(items, "Type");
        // Tested on the int, before the cast to uint8_t, where 256 would turn into 0 and pass for
        // a known type.
        if (type < 0 || type > 3) throw EKxError("Reminder condition of an unknown value type " + std::to_string(type));
        c.ValueType = static_cast<uint8_t>(type);
        const std::string data = ParamValue(items, "Data");
        if (!ReadValue(c, data, settings)) throw EConvertError("'" + data + "' is not a valid value of the condition");
        list.push_back(std::move(c));
    }
}

std::optional<THeadColCondition> CreateCondition(int32_t fieldIdx, THeadValueType type, std::string_view valueText,
                                                 std::string_view opText) {
    return CreateCondition(fieldIdx, type, valueText, opText, *RegionalSettings());
}

std::optional<THeadColCondition> CreateCondition(int32_t fieldIdx, THeadValueType type, std::string_view valueText,
                                                 std::string_view opText, const FormatSettings& settings) {
    THeadColCondition c;
    c.FieldIdx = fieldIdx;
    c.ValueType = static_cast<uint8_t>(type);
    // The operator must equal one of the table's texts exactly, without trimming; its index
    // becomes Op, so "<>" gives 1.
    const auto* op = std::find(std::begin(kOpTexts), std::end(kOpTexts), opText);
    if (op == std::end(kOpTexts)) return std::nullopt;
    c.Op = static_cast<uint8_t>(op - std::begin(kOpTexts));
    if (!ReadValue(c, valueText, settings)) return std::nullopt;
    return c;
}

// A number outside the table gives an empty text, so 5 and above are not looked up.
std::string HeadOpText(uint8_t op) { return op < std::size(kOpTexts) ? std::string(kOpTexts[op]) : std::string(); }

// Conditions are joined by "and": the first failure ends the test, and an empty list matches each
// row. The column alone picks the field compared, without looking at ValueType, so a condition on
// a date column must carry its value in Date. Unknown columns are ignored.
bool RowMatches(const THeadConditionsList& list, const TReminderData& row, std::string_view shownKind) {
    for (const THeadColCondition& c : list) {
        bool ok = true;
        switch (c.FieldIdx) {
            case kHeadSubject: ok = TextMatches(c, row.Subject); break;
            case kHeadFrom: ok = TextMatches(c, row.SenderName); break;
            case kHeadTo: ok = TextMatches(c, row.RecipientName); break;
            case kHeadSent: ok = Compare(c.Op, row.Sent, c.Date); break;
            case kHeadDeliverAt: ok = Compare(c.Op, row.DeliverAt, c.Date); break;
            case kHeadReceived: ok = Compare(c.Op, row.Received, c.Date); break;
            case kHeadPriority: ok = Compare(c.Op, row.Priority, static_cast<int>(c.Integer)); break;
            // Compares with the kind text the caller passes in, not with a field of the row.
            case kHeadMsgKind: ok = TextMatches(c, shownKind); break;
            default: break;
        }
        if (!ok) return false;
    }
    return true;
}

}  // namespace kx
