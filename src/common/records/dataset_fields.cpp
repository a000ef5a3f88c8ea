/*
 * Converts between typed values and the text that a DATASET field element holds. Getters resolve
 * the type with FieldType, answer null fields first and then decode by type; setters resolve it
 * the same way and mostly end in Store, which picks plain text, CDATA or Base64. The child setters
 * find or create an element and write its type before its value, and the TrySelect functions run
 * an XPath and read what it finds. The last group works on a whole DATASET text, which it parses
 * anew at each call.
 */
#include "common/records/dataset_fields.h"

#include <charconv>
#include <cmath>

#include "common/files/atomic_file.h"
#include "common/text/base64.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_cdata.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

bool IsDateType(T type) { return type == T::Date || type == T::Time || type == T::DateTime; }

// A whole integer text, else 0.
int64_t IntOf(std::string_view text) {
    // The whole trimmed text has to be a number: "12" gives 12, while "12.5", "12a", an empty text
    // and a number beyond 64 bits give 0.
    text = TrimControlsView(text);
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::string CDataOf(const XmlNode& element) { return FindCDATASection(element).value_or(""); }

// Content that is not valid Base64 reads as empty; bytes decoded before the error are dropped.
std::string DecodedCData(const XmlNode& element) {
    std::string bytes;
    return TryDecodeBase64(CDataOf(element), bytes) ? bytes : std::string();
}

// The wire text of a date-time value for a field of type type.
std::string WireDateTime(T type, TDateTime value) {
    // The whole part of a value is the day, the fraction the time. For 2.75 a Time field gets
    // 0.75, "18:00:00". The absolute value serves days before the zero date: -1.25 leaves -0.25,
    // which is written as "06:00:00".
    switch (type) {
    case T::Date: return DateTimeToIsoStr("yyyy-mm-dd", std::trunc(value));
    case T::Time: return DateTimeToIsoStr("hh:nn:ss", std::fabs(value - std::trunc(value)));
    default: return DateTimeToIsoStr(kDefDateTimeFormat, value);
    }
}

// Stores a value's text the way the type keeps it.
void Store(const XmlNode& element, T type, std::string_view text) {
    XmlNode node = element;
    // A leftover isNull="1" would make the getters ignore the new value.
    node.removeAttr("isNull");
    switch (type) {
    case T::Text: SetCDataText(node, text); break;
    // Encoding happens here, so callers hand over the raw bytes and must not encode them first.
    case T::Binary: SetCDataText(node, EncodeBase64(text)); break;
    default: node.setText(text); break;
    }
}

XmlNode Child(const XmlNode& parent, std::string_view xpath, std::string_view name, T type) {
    XmlNode child = SelectOrCreateElement(parent, xpath, name);
    // The type is set on an existing child as well, so it follows the latest setter and not what
    // the document had before.
    child.setAttr("type", DataSetTypeName(type));
    return child;
}

}  // namespace

TDataSetFieldType FieldType(const XmlNode& element, TDataSetFieldType given) {
    if (given != T::Unknown) return given;
    return element ? DataSetTypeFromName(element.attr("type")) : T::String;
}

// Only the value "1" marks a null. A null handle gives false, which is why the getters test the
// handle separately.
bool IsFieldNull(const XmlNode& element) { return element && element.attr("isNull") == "1"; }

void SetFieldNull(const XmlNode& element, TDataSetFieldType type) {
    if (!element) return;
    XmlNode node = element;
    node.setAttr("isNull", "1");
    // The type decides where the old value sits and has to be emptied: in CDATA or in the plain
    // text. The type attribute itself is not changed, here or in the other field setters.
    const T t = FieldType(element, type);
    if (t == T::Text || t == T::Binary)
        SetCDATAText(node, {}, true);
    else
        node.setText({});
}

std::string GetFieldAsString(const XmlNode& element) {
    // The result does not tell a null field from an empty one; IsFieldNull does.
    if (!element || IsFieldNull(element)) return {};
    switch (FieldType(element)) {
    case T::Text: return ReadCDATAText(element);
    case T::Float: return FormatDotFloatStr(element.text());
    case T::Date:
    case T::Time:
    case T::DateTime: return IsoStrToDisplayStr(element.text());
    case T::Binary: return DecodedCData(element);
    default: return LFToCRLF(element.text());
    }
}

void SetFieldAsString(const XmlNode& element, std::string_view text, TDataSetFieldType type) {
    if (!element) return;
    const T t = FieldType(element, type);
    // Tested before any conversion, so an empty text does not become 0 in a number or date field.
    if (text.empty()) {
        SetFieldNull(element, t);
        return;
    }
    switch (t) {
    // A text that cannot be read as a number is stored as 0, not as null. The same default of 0
    // applies to the float and date cases below.
    case T::Integer: Store(element, t, std::to_string(StrToIntDefEx(text, 0))); break;
    case T::Float: Store(element, t, FloatToDotStr(StrToFloatDefEx(text, 0))); break;
    case T::Date:
    case T::Time:
    case T::DateTime: Store(element, t, WireDateTime(t, StrToDateTimeDef(text, 0))); break;
    default: Store(element, t, text); break;
    }
}

int64_t GetFieldAsInteger(const XmlNode& element) {
    if (!element || IsFieldNull(element)) return 0;
    const T t = FieldType(element);
    switch (t) {
    case T::Text: return IntOf(CDataOf(element));
    // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
    case T::Float: return static_cast<int64_t>(std::trunc(DotStrToFloat(element.text())));
    case T::Binary: return IntOf(DecodedCData(element));
    default:
        // For a date type the number is the count of whole days; the time of day is lost.
        if (IsDateType(t)) return static_cast<int64_t>(std::trunc(IsoStrToDateTime(element.text())));
        return IntOf(element.text());
    }
}

void SetFieldAsInteger(const XmlNode& element, int64_t value, TDataSetFieldType type) {
    if (!element) return;
    const T t = FieldType(element, type);
    // The number is taken as whole days, so a Time field, which keeps only the fraction, gets
    // midnight.
    if (IsDateType(t))
        Store(element, t, WireDateTime(t, static_cast<TDateTime>(value)));
    else
        Store(element, t, std::to_string(value));
}

bool GetFieldAsBoolean(const XmlNode& element, bool def) {
    // def stands for a missing element or a null field only, not for a text that is hard to
    // interpret.
    if (!element || IsFieldNull(element)) return def;
    const T t = FieldType(element);
    // Here the question is whether there is content at all, and the Base64 of a binary field is
    // not decoded for it.
    if (t == T::Text || t == T::Binary) return !CDataOf(element).empty();
    // Compares with the exact text "0"; other texts, an empty one included, are true.
    return element.text() != "0";
}

void SetFieldAsBoolean(const XmlNode& element, bool value, TDataSetFieldType type) {
    if (!element) return;
    Store(element, FieldType(element, type), value ? "1" : "0");
}

TDateTime GetFieldAsDateTime(const XmlNode& element) {
    if (!element || IsFieldNull(element)) return 0;
    switch (FieldType(element)) {
    case T::Float: return DotStrToFloat(element.text());
    // An integer field holds whole days, so the result is midnight of that day.
    case T::Integer: return static_cast<TDateTime>(IntOf(element.text()));
    case T::Text: return IsoStrToDateTime(CDataOf(element));
    case T::Binary: return IsoStrToDateTime(DecodedCData(element));
    default: return IsoStrToDateTime(element.text());
    }
}

void SetFieldAsDateTime(const XmlNode& element, TDataSetFieldType type, TDateTime value) {
    if (!element) return;
    const T t = FieldType(element, type);
    switch (t) {
    case T::Float: Store(element, t, FloatToDotStr(value)); break;
    // The time of day is dropped: 2.75 is stored as "2".
    case T::Integer: Store(element, t, std::to_string(static_cast<int64_t>(std::trunc(value)))); break;
    case T::Text:
    case T::Binary:
    // Fields without a date type of their own get the full date and time, which GetFieldAsDateTime
    // can parse again.
    case T::String: Store(element, t, DateTimeToIsoStr(kDefDateTimeFormat, value)); break;
    default: Store(element, t, WireDateTime(t, value)); break;
    }
}

// Appends to out and does not clear it; for a null field out stays as it was.
void GetFieldAsStream(const XmlNode& element, std::string& out) {
    if (!element || IsFieldNull(element)) return;
    switch (FieldType(element)) {
    case T::Text: out += CDataOf(element); break;
    case T::Binary: out += DecodedCData(element); break;
    default: out += element.text(); break;
    }
}

bool GetFieldToFile(const XmlNode& element, const std::filesystem::path& file) {
    if (!element) return false;
    // A null field leaves this empty, so an empty file is written and the result is still true.
    // False means a null handle.
    std::string bytes;
    GetFieldAsStream(element, bytes);
    WriteFileAtomic(file, bytes);
    return true;
}

void SetFieldAsStream(const XmlNode& element, std::string_view bytes, TDataSetFieldType type) {
    if (!element) return;
    const T t = FieldType(element, type);
    // Text and binary fields take the bytes unchanged, and empty input stays an empty value. For
    // other types the bytes are parsed as text, and empty input makes the field null.
    if (t == T::Text || t == T::Binary)
        Store(element, t, bytes);
    else
        SetFieldAsString(element, bytes, t);
}

// ---------------------------------------------------------------------------

bool SetChildString(const XmlNode& parent, std::string_view xpath, std::string_view name, std::string_view text) {
    XmlNode child = Child(parent, xpath, name, T::String);
    // Written directly, so an empty text does not go through the null handling of
    // SetFieldAsString.
    child.setText(text);
    return true;
}

bool SetChildInteger(const XmlNode& parent, std::string_view xpath, std::string_view name, int64_t value) {
    XmlNode child = Child(parent, xpath, name, T::Integer);
    child.setText(std::to_string(value));
    return true;
}

bool SetChildBoolean(const XmlNode& parent, std::string_view xpath, std::string_view name, bool value) {
    // There is no boolean type in use here: the child is marked as an integer and holds 1 or 0.
    XmlNode child = Child(parent, xpath, name, T::Integer);
    child.setText(value ? "1" : "0");
    return true;
}

bool SetChildDateTime(const XmlNode& parent, std::string_view xpath, std::string_view name, TDateTime value) {
    // 0.75 becomes a time, "18:00:00", and 1.5 a full date-time. The type goes to both calls so
    // that attribute and text agree.
    const T type = value < 1 ? T::Time : T::DateTime;
    SetFieldAsDateTime(Child(parent, xpath, name, type), type, value);
    return true;
}

bool SetChildStream(const XmlNode& parent, std::string_view xpath, std::string_view name, std::string_view bytes) {
    SetFieldAsStream(Child(parent, xpath, name, T::Binary), bytes, T::Binary);
    return true;
}

std::string SelectNodeText(const XmlNode& node, std::string_view xpath, std::string_view def) {
    std::string value;
    // def replaces a missing element only; an element with an empty text gives the empty text.
    return TrySelectNodeText(node, xpath, value) ? value : std::string(def);
}

int SelectNodeInt(const XmlNode& node, std::string_view xpath, int def) {
    int32_t value = 0;
    // A found element whose text is not a number gives 0 and not def.
    return TrySelectNodeInt(node, xpath, value) ? value : def;
}

bool TrySelectNodeText(const XmlNode& node, std::string_view xpath, std::string& value) {
    // A null node selects nothing, and value keeps what the caller had in it. The plain text is
    // read without a look at isNull or the type.
    const XmlNode found = node ? node.selectOne(xpath) : XmlNode();
    if (!found) return false;
    value = found.text();
    return true;
}

bool TrySelectNodeInt(const XmlNode& node, std::string_view xpath, int32_t& value) {
    std::string text;
    if (!TrySelectNodeText(node, xpath, text)) return false;
    const int64_t v = IntOf(text);
    // A number outside the range becomes 0 and is not cut to the limit: 3000000000 gives 0, and
    // the result is still true.
    value = v >= INT32_MIN && v <= INT32_MAX ? static_cast<int32_t>(v) : 0;
    return true;
}

bool TrySelectNodeSmallInt(const XmlNode& node, std::string_view xpath, int16_t& value) {
    std::string text;
    if (!TrySelectNodeText(node, xpath, text)) return false;
    const int64_t v = IntOf(text);
    // The narrower range applies here, so 40000 gives 0.
    value = v >= INT16_MIN && v <= INT16_MAX ? static_cast<int16_t>(v) : 0;
    return true;
}

bool TrySelectNodeBool(const XmlNode& node, std::string_view xpath, bool& value) {
    const XmlNode found = node ? node.selectOne(xpath) : XmlNode();
    if (!found) return false;
    // An element that is found but marked null counts as true.
    value = GetFieldAsBoolean(found, true);
    return true;
}

bool TrySelectNodeDateTime(const XmlNode& node, std::string_view xpath, TDateTime& value) {
    const XmlNode found = node ? node.selectOne(xpath) : XmlNode();
    if (!found) return false;
    // A null field gives 0 with a true result.
    value = GetFieldAsDateTime(found);
    return true;
}

bool TrySelectNodeStream(const XmlNode& node, std::string_view xpath, std::string& value) {
    const XmlNode found = node ? node.selectOne(xpath) : XmlNode();
    if (!found) return false;
    // Added to the end of value, whereas TrySelectNodeText replaces it.
    GetFieldAsStream(found, value);
    return true;
}

// ---------------------------------------------------------------------------

namespace {

// The first R of a DATASET text, or a null handle (the document kept in doc).
XmlNode FirstRow(std::string_view dataXml, XmlDocument& doc) {
    // The returned row belongs to this document, so the caller keeps doc alive for as long as it
    // uses the row.
    doc = LoadXMLDocumentFromText(dataXml);
    return doc.root() ? doc.root().child("R") : XmlNode();
}

}  // namespace

bool StrXmlDatasetValue(std::string_view dataXml, std::string_view fieldName1, std::string_view fieldName2,
                        std::string& value1, std::string& value2) {
    // Cleared before parsing, so no value from an earlier call survives a false result.
    value1.clear();
    value2.clear();
    XmlDocument doc;
    const XmlNode row = FirstRow(dataXml, doc);
    if (!row) return false;
    bool found = false;
    // The names are upper-cased to match the element names of the columns. An empty name never
    // counts as found.
    if (const XmlNode f = row.child(AsciiUpperCase(fieldName1)); f && !fieldName1.empty()) {
        value1 = f.text();
        found = true;
    }
    if (const XmlNode f = row.child(AsciiUpperCase(fieldName2)); f && !fieldName2.empty()) {
        value2 = f.text();
        found = true;
    }
    return found;
}

bool StrXmlDatasetValues(std::string_view dataXml, std::string_view fieldNames, std::vector<std::string>& values) {
    values.clear();
    XmlDocument doc;
    const XmlNode row = FirstRow(dataXml, doc);
    if (!row) return false;
    if (TrimControlsView(fieldNames).empty()) {
        // Without a list the entries carry the element names and follow their order in the row.
        for (const XmlNode& field : row.children()) values.push_back(field.name() + "=" + field.text());
    } else {
        for (const std::string& name : SplitCommaQuoted(fieldNames)) {
            // Only the lookup uses upper case; the entry keeps the caller's spelling. With ID
            // holding 7, the list "id,foo" gives the single entry "id=7", as names without an
            // element are passed over.
            const std::string upper = AsciiUpperCase(TrimControlsView(name));
            if (upper.empty()) continue;
            if (const XmlNode field = row.child(upper))
                values.push_back(std::string(TrimControlsView(name)) + "=" + field.text());
        }
    }
    return !values.empty();
}

void StrXmlDatasetMultirowsValue(std::string_view dataXml, std::vector<std::vector<std::string>>& rows) {
    rows.clear();
    const XmlDocument doc = LoadXMLDocumentFromText(dataXml);
    if (!doc.root()) return;
    size_t width = 0;
    for (const XmlNode& row : doc.root().children("R")) {
        std::vector<std::string> texts;
        // Values go by position, not by name: a row that lacks an element has its later values one
        // place further left.
        for (const XmlNode& field : row.children()) texts.push_back(field.text());
        width = std::max(width, texts.size());
        rows.push_back(std::move(texts));
    }
    // The width is known only after the last row. With rows of 3 and 2 texts, the second gets one
    // empty text at its end.
    for (auto& row : rows) row.resize(width);
}

}  // namespace kx
