#include <algorithm>
#include <map>

#include "client/core/exports/xml_export.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_cdata.h"

namespace kx {

namespace {

constexpr int kDbfMaxCharSize = 255;
constexpr int kDbfEmptyCharSize = 10;

bool IsNullElement(const XmlNode& element) {
    std::string flag = element.attr("isNull");
    return flag == "1" || flag == "true";
}

std::string TrimmedText(std::string_view text) {
    size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// The longest trimmed value of one column over the whole document.
int LongestColumnValue(const XmlDocument& doc, const std::string& rowTag, const std::string& columnTag) {
    size_t longest = 0;
    for (const XmlNode& cell : doc.select("//" + rowTag + "/" + columnTag)) {
        std::string bytes = ConvertCodePage(TrimmedText(cell.text()), kCodePageUtf8, kCodePageCp852);
        longest = std::max(longest, bytes.size());
    }
    if (longest == 0) return kDbfEmptyCharSize;
    return int(std::min<size_t>(longest, kDbfMaxCharSize));
}

std::string FieldNameOf(const std::string& tag) {
    std::string name = ConvertCodePage(tag, kCodePageUtf8, kCodePageCp852).substr(0, 10);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
    return name;
}

// A name not yet defined: a repeated one ends in a counter of its column.
std::string UniqueFieldName(std::string name, const std::vector<TDbfField>& fields) {
    auto defined = [&](const std::string& candidate) {
        return std::any_of(fields.begin(), fields.end(),
                           [&](const TDbfField& field) { return field.name == candidate; });
    };
    int counter = 1;
    while (defined(name)) {
        ++counter;
        std::string digits = std::to_string(counter);
        name = name.substr(0, 10 - digits.size()) + digits;
    }
    return name;
}

std::vector<TDbfField> FieldsOfRow(const XmlDocument& doc, const XmlNode& row) {
    std::vector<TDbfField> fields;
    for (const XmlNode& column : row.children()) {
        TDbfField field;
        field.type = DatasetTypeToFieldType(column.attr("type"));
        switch (field.type) {
        case TDbfFieldType::Character:
            field.size = LongestColumnValue(doc, row.name(), column.name());
            break;
        case TDbfFieldType::Float:
            field.size = 12;
            field.decimals = 2;
            break;
        case TDbfFieldType::Date:
            field.size = 8;
            break;
        default:
            field.size = 10;
        }
        field.name = UniqueFieldName(FieldNameOf(column.name()), fields);
        fields.push_back(field);
    }
    return fields;
}

std::string IntegerValue(std::string_view text) {
    std::string trimmed = TrimmedText(text);
    size_t digitsFrom = (!trimmed.empty() && (trimmed[0] == '-' || trimmed[0] == '+')) ? 1 : 0;
    bool number = trimmed.size() > digitsFrom &&
                  trimmed.find_first_not_of("0123456789", digitsFrom) == std::string::npos;
    if (!number) return "0";
    try {
        return std::to_string(std::stoll(trimmed));
    } catch (const std::exception&) {
        return "0";
    }
}

std::string FloatValue(std::string_view text) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", DotStrToFloat(TrimmedText(text)));
    return buffer;
}

std::string DateValue(std::string_view text) {
    TDateTime value = IsoStrToDateTime(TrimmedText(text));
    DateTimeParts parts = DecodeDateTime(TDateTime(DatePart(value)));
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", parts.year, parts.month, parts.day);
    return buffer;
}

std::string MemoValue(const XmlNode& cell) {
    std::string text;
    if (!GetCDataText(cell, text)) text = cell.text();
    std::string encoded = cell.attr("encoded");
    if (encoded == "1" || encoded == "true") return DecodeBase64(text);
    return text;
}

std::optional<std::string> FieldValue(const TDbfField& field, const XmlNode& cell) {
    if (IsNullElement(cell)) return std::nullopt;
    switch (field.type) {
    case TDbfFieldType::Integer:
        return IntegerValue(cell.text());
    case TDbfFieldType::Float:
        return FloatValue(cell.text());
    case TDbfFieldType::Date:
        return DateValue(cell.text());
    case TDbfFieldType::Memo:
    case TDbfFieldType::Blob:
        return MemoValue(cell);
    case TDbfFieldType::Character:
        break;
    }
    return cell.text();
}

}  // namespace

TDbfFieldType DatasetTypeToFieldType(std::string_view typeName) {
    static const std::map<std::string_view, TDbfFieldType> kTypes = {
        {"text", TDbfFieldType::Memo},   {"integer", TDbfFieldType::Integer},
        {"float", TDbfFieldType::Float}, {"date", TDbfFieldType::Date},
        {"time", TDbfFieldType::Date},   {"datetime", TDbfFieldType::Date},
        {"binary", TDbfFieldType::Blob},
    };
    auto found = kTypes.find(typeName);
    return found == kTypes.end() ? TDbfFieldType::Character : found->second;
}

XmlNode GetFirstRowElement(const XmlDocument& doc) {
    XmlNode root = doc.root();
    if (!root) return {};
    XmlNode first = root.child();
    if (!first) return {};
    std::string rootName = root.name();
    bool skipFirst = (rootName == "TREE_GRID" && first.name() == "HEADER") ||
                     (rootName == "COMPLEX_QUERY_RESULT" && first.name() == "QUERY_PARAMS");
    if (rootName == "TREE_GRID" || rootName == "COMPLEX_QUERY_RESULT") {
        XmlNode holder = skipFirst ? first.nextSibling() : first;
        return holder ? holder.child() : XmlNode();
    }
    return first;
}

int CountRowChildren(const XmlNode& element) {
    int count = 0;
    for (XmlNode row = element.child("R"); row && count < 2; row = row.nextSibling("R")) ++count;
    return count;
}

void ExportDatasetToDbf(const XmlDocument& doc, const std::filesystem::path& fileName) {
    XmlNode root = doc.root();
    if (!root || !root.child()) return;
    XmlNode row = GetFirstRowElement(doc);
    if (!row) return;
    TDbfWriter table(fileName, FieldsOfRow(doc, row));
    const std::vector<TDbfField>& fields = table.fields();
    for (; row; row = row.nextSibling()) {
        TDbfRecord record(fields.size());
        std::vector<XmlNode> cells = row.children();
        for (size_t i = 0; i < cells.size() && i < fields.size(); ++i) record[i] = FieldValue(fields[i], cells[i]);
        table.append(record);
    }
    table.close();
}

}  // namespace kx
