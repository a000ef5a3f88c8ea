/*
 * Converts property values between the stored text, the text shown to users and the text they
 * type, and compares, checks and looks them up. What a user types passes IsValidValueText, which
 * gives a yes or no, and ValueTextToStorage, which replaces an unreadable number by zero instead
 * of reporting it, so the check belongs before the conversion. Stored text goes the other way
 * through FormatValueText, on which the range and list functions build. The routines share the one
 * ValueFormatOptions object, so a change made there shows in the next call. For a labeled list,
 * Data holds the label and DataTo the typed value.
 */
#include "client/core/records/typed_values.h"

#include <array>
#include <cmath>

#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "common/text/date_format.h"
#include "common/logging/errors.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/text/utf8_iter.h"
#include "common/text/whole_number.h"

namespace kx {

namespace {

// Indexed by the kind number, so the order must follow TValueKind: index 6 is "logic", index 16
// "long-string".
constexpr std::array<std::string_view, 17> kValueKindNames = {
    "string", "integer", "real",       "date",      "time",     "date-time", "logic", "image",      "audio",
    "multimedia", "document", "link-label", "file-link", "bar-code", "email", "3DDoc", "long-string"};

// Maps a kind outside 0..16 to vkString, which keeps the name table's index in range and sends
// unknown kinds down the plain text branches.
int NormKind(int kind) { return kind >= 0 && kind <= 16 ? kind : vkString; }
bool IsDateKind(int kind) { return kind >= vkDate && kind <= vkDateTime; }
bool IsScalarKind(int kind) { return kind >= vkInteger && kind <= vkDateTime; }

// The static pointer keeps the settings alive after the temporary shared_ptr is gone, one per
// thread. The next call on the same thread may replace it, so a returned reference should not be
// kept across calls.
const FormatSettings& Locale() {
    static thread_local std::shared_ptr<const FormatSettings> held;
    held = ValueFormatOptions().Locale ? ValueFormatOptions().Locale : RegionalSettings();
    return *held;
}

std::string YesText() {
    const std::string& t = ValueFormatOptions().YesText;
    return t.empty() ? LangConst("STR_YES", "Ano") : t;
}

std::string NoText() {
    const std::string& t = ValueFormatOptions().NoText;
    return t.empty() ? LangConst("STR_NO", "Ne") : t;
}

// Decimal integer with an optional sign, blanks around allowed.
bool ParseTrimmedInt(std::string_view text, int32_t& value) {
    return ParseWholeNumber(TrimWhiteSpaceView(text), value);
}
// A text that is no whole number counts as 0, so it sorts together with real zeros.
int64_t TrimmedIntOr0(std::string_view text) { return WholeNumberOr(TrimWhiteSpaceView(text), 0); }

// Positions past the end give false instead of being read, so callers may ask about a range longer
// than the text.
bool IsDigits(std::string_view text, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return false;
    return true;
}

// The stored form exactly: "yyyy-mm-dd", "hh:nn:ss" or "yyyy-mm-dd hh:nn:ss"
// with a possible date and time; raises nothing.
bool TryStorageDateTime(std::string_view text, TDateTime& value) {
    // The length test comes first because positions 4 and 7 are read directly.
    const bool date = text.size() >= 10 && IsDigits(text, 0, 4) && text[4] == '-' && IsDigits(text, 5, 2) &&
                      text[7] == '-' && IsDigits(text, 8, 2);
    // Demands that the text end right after the eight characters of the time: with at = 11 the
    // whole text must have 19 characters, with at = 0 exactly 8.
    const auto timeAt = [&](size_t at) {
        return text.size() == at + 8 && IsDigits(text, at, 2) && text[at + 2] == ':' && IsDigits(text, at + 3, 2) &&
               text[at + 5] == ':' && IsDigits(text, at + 6, 2);
    };
    const bool shape = (date && text.size() == 10) || (date && text.size() == 19 && text[10] == ' ' && timeAt(11)) ||
                       (!date && timeAt(0));
    if (!shape) return false;
    try {
        // The shape says nothing about ranges: "2024-99-99" gets this far, and it is the parser's
        // exception that turns a bad date into false.
        value = DefStrToDateTime(text);
        return true;
    } catch (const EKxError&) {
        return false;
    }
}

bool TryLocaleDateTime(std::string_view text, TDateTime& value) {
    try {
        value = StrToDateTimeGen(text, Locale());
        return true;
    } catch (const EKxError&) {
        return false;
    }
}

double NumberOr0(std::string_view text) { return DotStrToFloat(TrimWhiteSpaceView(text)); }
int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }
// The 64-bit twin of Sign; a large difference would not fit the int result of a comparison.
int SignOf(int64_t d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Numbers and dates compared in one direction; texts ignoring case.
int CompareTyped(std::string_view a, std::string_view b, int kind) {
    switch (NormKind(kind)) {
        case vkInteger:
        case vkLogic: return SignOf(TrimmedIntOr0(a) - TrimmedIntOr0(b));
        case vkReal: return Sign(NumberOr0(a) - NumberOr0(b));
        case vkDate:
        case vkTime:
        case vkDateTime: return Sign(IsoStrToDateTime(a) - IsoStrToDateTime(b));
        default: return CompareTextUser(a, b);
    }
}

// The limit counts characters, not bytes, so a text with accented letters may take more bytes than
// the number given.
std::string CutText(std::string_view text, size_t characters) {
    return std::string(text.substr(0, Utf8PrefixBytes(text, characters)));
}

}  // namespace

TValueFormatOptions& ValueFormatOptions() {
    static TValueFormatOptions options;
    return options;
}

std::string_view ValueKindName(int kind) { return kValueKindNames[NormKind(kind)]; }

// Which part decides depends on the special kind. An interval of a scalar kind is empty as soon as
// one end is missing, and a labeled list when DataTo is missing, even if it has a label. Scalar
// and logic values with another special kind are never reported empty. For a long string, binary
// data alone is enough to count as filled.
bool IsEmptyValue(std::string_view data, std::string_view dataTo, std::string_view dataBinary, int kind,
                  int specialKind) {
    kind = NormKind(kind);
    if (IsScalarKind(kind)) {
        switch (specialKind) {
            case skNone: return data.empty();
            case skInterval: return data.empty() || dataTo.empty();
            case skLabeledList: return dataTo.empty();
            default: return false;
        }
    }
    if (kind == vkLogic) {
        if (specialKind == skNone) return data.empty();
        if (specialKind == skLabeledList) return dataTo.empty();
        return false;
    }
    if (kind == vkLongString) return data.empty() && dataBinary.empty();
    return data.empty();
}

bool IsValidValueText(std::string_view text, int kind, int specialKind, bool required, int valuePart) {
    kind = NormKind(kind);
    // Set just for the parts that hold a typed value, such as both ends of an interval or DataTo
    // of a labeled list. Everything else is accepted at once, before required is looked at, so an
    // empty label passes even when required is true.
    bool checked = false;
    if (IsScalarKind(kind))
        checked = (valuePart == kPartData && (specialKind == skNone || specialKind == skInterval)) ||
                  (valuePart == kPartDataTo && (specialKind == skInterval || specialKind == skLabeledList));
    else if (kind == vkLogic)
        checked = (valuePart == kPartData && specialKind == skNone) ||
                  (valuePart == kPartDataTo && specialKind == skLabeledList);
    if (!checked) return true;
    if (text.empty()) return !required;
    switch (kind) {
        case vkInteger: {
            int32_t value = 0;
            return ParseTrimmedInt(text, value);
        }
        case vkReal:
            try {
                StrToFloatEx(text, Locale());
                return true;
            } catch (const EKxError&) {
                return false;
            }
        case vkLogic:
            try {
                StrToBoolean(text);
                return true;
            } catch (const EKxError&) {
                return false;
            }
        default: {
            TDateTime value = 0;
            // Both forms are accepted, the stored one first, so a value taken back from storage
            // passes whatever the user's locale is.
            return TryStorageDateTime(text, value) || TryLocaleDateTime(text, value);
        }
    }
}

// The kind is not normalized here: one outside the listed cases gets the general message, where
// ValueKindName supplies the type's name.
std::string FormatInvalidValueMessage(std::string_view text, std::string_view propertyName, int kind) {
    switch (kind) {
        case vkInteger:
            return LangFormat("UFD_INVALID_INT", {text, propertyName}, "Hodnota '%s' sloupce '%s' není celé číslo.");
        case vkReal:
            return LangFormat("UFD_INVALID_FLOAT", {text, propertyName},
                              "Hodnota '%s' sloupce '%s' není desetinné číslo.");
        case vkDate:
        case vkTime:
        case vkDateTime:
            return LangFormat("UFD_INVALID_DT", {text, propertyName}, "Hodnota '%s' sloupce '%s' není datum, čas.");
        case vkLogic:
            return LangFormat("UFD_INVALID_BOOL", {text, propertyName},
                              "Hodnota '%s' sloupce '%s' není logická hodnota (0,1).");
        default:
            return LangFormat("UFD_INVALID_GENERAL", {text, propertyName, ValueKindName(kind)},
                              "Hodnota '%s' sloupce '%s' typu %s není platná.");
    }
}

bool StrToBoolean(std::string_view text) {
    int32_t number = 0;
    // A number other than 0 and 1 is not refused here but falls through to the text comparisons,
    // so "2" normally ends in the exception.
    if (ParseWholeNumber(text, number) && (number == 0 || number == 1)) return number == 1;
    if (SameTextUser(text, YesText()) || SameTextAscii(text, "true")) return true;
    if (SameTextUser(text, NoText()) || SameTextAscii(text, "false")) return false;
    throw EConvertError("Invalid text format for boolean. \"" + std::string(text) + "\"");
}

// Empty text returns the default without the cost of an exception; an unreadable text gets there
// through the catch.
bool StrToBoolDef(std::string_view text, bool defaultValue) {
    if (text.empty()) return defaultValue;
    try {
        return StrToBoolean(text);
    } catch (const EConvertError&) {
        return defaultValue;
    }
}

std::string_view BoolTo01(bool value) { return value ? "1" : "0"; }

// The kinds that do show their extension are string, integer, real, bar code and 3DDoc, and also
// numbers outside the known range.
bool ValueKindHidesExtension(int kind) {
    return (kind >= vkDate && kind <= vkFileLink) || kind == vkEmail || kind == vkLongString;
}

std::string FormatValueText(std::string_view stored, int kind, int specialKind, bool force) {
    // The Data part of a labeled list is a label, not a value of the kind, so it must not be run
    // through number or date formatting. A caller that holds the typed part passes force to have
    // it formatted.
    if (specialKind == skLabeledList && !force) return std::string(stored);
    const TValueFormatOptions& o = ValueFormatOptions();
    const FormatSettings& fs = Locale();
    const std::string& dateFormat = o.DateFormat.empty() ? fs.shortDateFormat : o.DateFormat;
    switch (NormKind(kind)) {
        case vkReal: return stored.empty() ? std::string() : FormatDotFloatStr(stored, o.FloatFormat, fs);
        case vkDate: return stored.empty() ? std::string() : IsoStrToDisplayStr(stored, dateFormat, fs);
        case vkTime: return stored.empty() ? std::string() : IsoStrToDisplayStr(stored, o.TimeFormat, fs);
        case vkDateTime:
            return stored.empty() ? std::string() : IsoStrToDisplayStr(stored, dateFormat + " " + o.TimeFormat, fs);
        // Unlike the kinds above, an empty logic value does not stay empty: it shows as the no
        // text.
        case vkLogic: return StrToBoolDef(stored, false) ? YesText() : NoText();
        default: return std::string(stored);
    }
}

// Integer data "10" and "20" of an interval with extension "kg" give "10 - 20 (kg)"; without the
// first end the result is "20 (kg)". An extension is not shown alone: when both ends format to
// nothing, the result stays empty.
std::string FormatValueRange(std::string_view data, std::string_view dataTo, std::string_view extension, int kind,
                             int specialKind) {
    std::string result = FormatValueText(data, kind, specialKind, false);
    if (specialKind == skInterval) {
        const std::string to = FormatValueText(dataTo, kind, specialKind, true);
        if (result.empty())
            result = to;
        else if (!to.empty())
            result += " - " + to;
    }
    if (!ValueKindHidesExtension(kind) && !result.empty() && !extension.empty())
        result += " (" + std::string(extension) + ")";
    return result;
}

std::string FormatObjPropValue(const TObjPropData& value) {
    return FormatValueRange(value.Data, value.DataTo, value.Extension, value.Kind, value.SpecialKind);
}

void FillPropertyValueStrings(std::vector<std::string>& list, const TObjPropData& value, int valuePart,
                              bool includeEmpty) {
    // The sources are tried in order: code list, shared property values, then the value's own
    // list. The first two fill the list by themselves, and valuePart and includeEmpty have no
    // effect on them.
    if (value.RegList) return value.RegList->FillStrings(list);
    if (value.PropertyValues) return value.PropertyValues->FillStrings(list, value.Kind, value.SpecialKind);
    for (const TPropValueData& v : value.Values) {
        std::string line;
        bool empty = false;
        switch (valuePart) {
            case kPartData: line = FormatValueText(v.Data, value.Kind, value.SpecialKind, false); break;
            case kPartDataTo: line = FormatValueText(v.DataTo, value.Kind, value.SpecialKind, false); break;
            case kPartExtension: line = v.Extension; break;
            default:
                line = FormatValueRange(v.Data, v.DataTo, v.Extension, value.Kind, value.SpecialKind);
                // Emptiness is judged from the stored parts because the line may have text without
                // them: an empty logic value formats to the no text.
                empty = v.Data.empty() && v.DataTo.empty() && v.Extension.empty();
                break;
        }
        if (valuePart >= kPartData && valuePart <= kPartExtension) empty = line.empty();
        if (!empty || includeEmpty) list.push_back(std::move(line));
    }
}

int CompareValues(std::string_view data1, std::string_view dataTo1, std::string_view data2,
                  std::string_view dataTo2, int kind, int specialKind, int position1, int position2) {
    if (specialKind == skLabeledList) {
        // Explicit positions win only when both are set; 2 against 5 gives -3, so callers may rely
        // on the sign but not on the size. With one position missing the values decide.
        if (position1 > 0 && position2 > 0) return position1 - position2;
        // Numbers and dates of a labeled list sort from the highest, texts from A.
        const int k = NormKind(kind);
        // Swapping the arguments reverses the order: for integers "10" and "2" the call compares 2
        // with 10, gives -1, and puts 10 first.
        int result = (k >= vkInteger && k <= vkLogic) ? CompareTyped(dataTo2, dataTo1, k) : CompareTyped(dataTo1, dataTo2, k);
        if (result == 0) result = CompareTextUser(data1, data2);
        return result;
    }
    const int result = CompareTyped(data1, data2, kind);
    // DataTo breaks ties: the intervals 1 to 5 and 1 to 9 are equal in Data, and the shorter one
    // comes first.
    return result != 0 ? result : CompareTyped(dataTo1, dataTo2, kind);
}

// A label goes back unchanged, without conversion or shortening. Integer " 42 " becomes "42" and
// "abc" becomes "0"; logic text that cannot be read becomes "0".
std::string ValueTextToStorage(std::string_view text, int kind, int specialKind, bool dataToPart) {
    if (specialKind == skLabeledList && !dataToPart) return std::string(text);
    switch (NormKind(kind)) {
        case vkInteger: {
            int32_t value = 0;
            return ParseTrimmedInt(text, value) ? std::to_string(value) : "0";
        }
        case vkReal: return FloatToDotStr(StrToFloatGeneral(TrimWhiteSpaceView(text), 0, Locale()));
        case vkDate:
        case vkTime:
        case vkDateTime: {
            TDateTime value = 0;
            // The stored form is tried before the user's locale, so a text already in that form is
            // not reinterpreted by local date rules.
            if (!TryStorageDateTime(TrimWhiteSpaceView(text), value))
                value = StrToDateTimeGeneral(TrimWhiteSpaceView(text), 0, Locale());
            if (value == 0) return {};
            if (kind == vkDate) return DateTimeToIsoStr("yyyy-mm-dd", value);
            if (kind == vkTime) return DateTimeToIsoStr("hh:nn:ss", value);
            return DateTimeToIsoStr(kDefDateTimeFormat, value);
        }
        case vkLogic: return std::string(BoolTo01(StrToBoolDef(text, false)));
        default: return CutText(text, kStoredTextCapacity);
    }
}

// With duplicates the lowest index is returned; -1 means no match. For a labeled list, byDataTo
// selects the search by value instead of by label.
int FindFixedValue(std::string_view text, const TPropValues& values, bool byDataTo) {
    for (size_t i = 0; i < values.size(); ++i)
        if (SameTextUser(byDataTo ? values[i].DataTo : values[i].Data, text)) return static_cast<int>(i);
    return -1;
}

bool IsValueRangeValid(std::string_view fromText, std::string_view toText, int kind) {
    const TValueFormatOptions& o = ValueFormatOptions();
    if (!o.CheckIntervals) return true;
    if (fromText.empty() && toText.empty()) return true;
    // One open end must be settled before the comparison: an empty integer would count as 0 there,
    // and an interval up to "-5" would look reversed.
    if (fromText.empty() || toText.empty()) return o.AllowOpenedIntervals;
    // Equal ends are valid, while 10 to 5 compares as 1 and is refused. Each text is passed as
    // both parts, so the tie-break on DataTo cannot change the result.
    return CompareValues(fromText, fromText, toText, toText, kind, skInterval) <= 0;
}

}  // namespace kx
