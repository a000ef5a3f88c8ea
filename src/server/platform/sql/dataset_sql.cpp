/*
 * Turns the rows of an executed statement into DATASET elements and, the other way, DATASET column
 * elements into statement parameters. Going out, the row range places the cursor, a row writer
 * visits the fields, and each non-NULL value becomes wire text by its DATASET type and, for text
 * types, by its database type too. Coming in, the isNull mark, a CDATA value and the type
 * attribute are looked at in that order. Writing rows moves the statement's cursor forward, so a
 * statement gives its rows once.
 */
#include "server/platform/sql/dataset_sql.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ostream>
#include <vector>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/xml/xml_cdata.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"
#include "server/db/value_text.h"
#include "server/platform/sql/sql_field_types.h"
#include "server/platform/sql/sql_statement_text.h"

namespace kx {
namespace {

using T = TDataSetFieldType;

std::string_view TrimRightBlanksAndNuls(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.remove_suffix(1);
    return s;
}

// The cast keeps bytes from 0x80 up, as in UTF-8 letters: as a signed char they would be negative,
// compare below the blank and be cut off.
std::string_view TrimRightControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Writes the listed columns (include) or all but the listed ones.
void WriteRowColumns(TDataSetWriter& writer, TIBSQL& sql, bool withTypes, bool closeRow,
                     std::string_view rowName, const TXmlAttributes& rowAttributes,
                     std::string_view columns, bool include) {
    writer.BeginElement(rowName, rowAttributes);
    for (int i = 0; i < sql.FieldCount(); ++i) {
        TIBXSQLVAR& field = sql.Fields(i);
        const std::string name = AsciiUpperCase(field.GetName());
        // One test serves both uses: with include set it passes over names outside the list,
        // without it the names in the list.
        if (InNameList(columns, name) != include) continue;
        WriteFieldElementXML(field, name, writer, withTypes);
    }
    if (closeRow) writer.EndRow();
}

// Writes the rows of the range, each by writeRow, moving on after each.
template <class WriteRow>
void WriteRowRange(TIBSQL& sql, int firstRow, int lastRow, WriteRow&& writeRow) {
    // A count of -1 means no limit: it is never lowered, so it never reaches 0. With rows 3 to 5
    // the cursor skips 2 rows and allowed starts at 3, leaving the cursor after row 5.
    int64_t allowed = ApplyRowRange(sql, firstRow, lastRow);
    while (allowed != 0 && !sql.Eof()) {
        writeRow();
        sql.Next();
        if (allowed > 0) --allowed;
    }
}

// "yyyy-mm-dd" for a value without a time of day, "hh:nn:ss" for one
// without a date part, else both.
std::string WireDateTimeText(double value) {
    const double whole = std::trunc(value);
    // The time of day is judged in whole seconds, so a rest below half a second counts as none:
    // 0.000005 of a day is 0.432 seconds and rounds to 0. 0.25 has no whole days and 21600 seconds
    // and is written as a time; 45000.25 gets both parts. fabs lets negative values, before the
    // base date, work alike.
    const bool hasTime = std::llround(std::fabs(value - whole) * 86400.0) % 86400 != 0;
    const int kind = !hasTime ? KX_DT_DATE : whole == 0 ? KX_DT_TIME : KX_DT_DATETIME;
    return DbDateTimeToText(value, kind);
}

// A number with "." as the decimal point; 0 when the text is none.
double WireTextToFloat(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    // std::from_chars takes neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    // Characters after the number are ignored, so "12.5 kg" gives 12.5. The isfinite test is
    // needed because from_chars also reads "inf" and "nan" as numbers.
    return r.ec == std::errc() && std::isfinite(value) ? value : 0;
}

// Reads up to length characters at pos as a whole number and gives 0 when the text ends before pos
// or the piece holds anything else, as "1-" does. A minus sign is accepted, so "-5" gives -5 and
// callers must check for negative parts.
int FixedNumber(std::string_view text, size_t pos, size_t length) {
    int value = 0;
    if (pos >= text.size()) return 0;
    const std::string_view part = text.substr(pos, length);
    const auto r = std::from_chars(part.data(), part.data() + part.size(), value);
    return r.ec == std::errc() && r.ptr == part.data() + part.size() ? value : 0;
}

// "yyyy-mm-dd hh:nn:ss[.zzz]" or "hh:nn:ss[.zzz]" in days since 1899-12-30;
// 0 for an impossible date or time.
double WireTextToDateTime(std::string_view text) {
    const int year = FixedNumber(text, 0, 4);
    // Tells the two forms apart. "08:30:00" starts with "08:3", which is no number, so year is 0,
    // and the colon at index 2 marks a time alone, read from index 0. "2024-03-05 08:30:00" gives
    // year 2024, and its time is read from index 11.
    const bool full = year != 0 || text.size() < 3 || text[2] != ':';
    const size_t t = full ? 11 : 0;  // where the time of day starts
    const int month = full ? FixedNumber(text, 5, 2) : 0;
    const int day = full ? FixedNumber(text, 8, 2) : 0;
    const int hour = FixedNumber(text, t, 2), minute = FixedNumber(text, t + 3, 2),
              second = FixedNumber(text, t + 6, 2);
    const int millis = text.size() > t + 9 && text[t + 8] == '.' ? FixedNumber(text, t + 9, 3) : 0;
    if (hour > 23 || minute > 59 || second > 59 || hour < 0 || minute < 0 || second < 0 || millis < 0)
        return 0;
    const double timeOfDay = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + millis) / 86400000.0;
    // Without a complete date just the fraction of a day is left, so "06:00:00" gives 0.25.
    if (year == 0 || month == 0 || day == 0) return timeOfDay;
    using namespace std::chrono;
    const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                              std::chrono::day(static_cast<unsigned>(day))};
    // Catches days that the calendar lacks, such as 30 February.
    if (!date.ok()) return 0;
    const double days = static_cast<double>((sys_days(date) - sys_days(1899y / December / 30)).count());
    // Before the base date the day number is negative while the time still counts away from zero:
    // 1899-12-29 06:00 is day -1 and becomes -1.25, not -0.75. WireDateTimeText splits values the
    // same way.
    return days < 0 ? days - timeOfDay : days + timeOfDay;
}

}  // namespace

// The result may point into buffer, so it holds only until buffer is changed or goes away. The
// field must not be NULL; the writers here test that first.
std::string_view FieldDataSetValue(TIBXSQLVAR& field, TDataSetFieldType type, std::string& buffer) {
    switch (type) {
    case T::Float:
        buffer = DbFloatToText(field.GetAsDouble());
        return buffer;
    case T::Date:
    case T::Time:
    case T::DateTime:
        buffer = WireDateTimeText(field.GetAsDateTime());
        return buffer;
    case T::Integer:
        buffer = std::to_string(field.GetAsInt64());
        return buffer;
    case T::Binary:
        buffer = field.GetAsString();  // every byte, trailing blanks and zeros included
        return buffer;
    default:
        break;
    }
    // For the remaining types the database type of the field decides, so that booleans and numbers
    // carried as text still get their wire form.
    switch (field.GetDataType()) {
    case KX_DT_BOOLEAN:
        return DataSetBoolText(field.GetAsInteger() != 0);
    case KX_DT_FLOAT:
    case KX_DT_CURRENCY:
    case KX_DT_BCD:
        buffer = DbFloatToText(field.GetAsDouble());
        return buffer;
    default:
        buffer = field.GetAsString();
        // Only the blanks that pad CHAR columns go; line feeds are data.
        buffer.resize(TrimRightBlanksAndNuls(buffer).size());
        return buffer;
    }
}

std::string_view FieldDocumentValue(TIBXSQLVAR& field, TDataSetFieldType type, std::string& buffer) {
    const std::string_view value = FieldDataSetValue(field, type, buffer);
    // Just text blobs in a binary column are converted; other values pass unchanged. The
    // conversion reads value, which may lie in buffer, before the assignment replaces buffer.
    if (type != T::Binary || field.DeclaredType() != KX_DT_MEMO) return value;
    buffer = Utf8ToCp1250Lenient(value);
    return buffer;
}

void SkipSQLRows(TIBSQL& sql, int64_t count) {
    // Stops at the end of the rows, so a range that starts past the last row writes nothing and is
    // no error.
    for (int64_t i = 0; i < count && !sql.Eof(); ++i) sql.Next();
}

int64_t ApplyRowRange(TIBSQL& sql, int firstRow, int lastRow) {
    if (firstRow <= 0) return -1;
    SkipSQLRows(sql, firstRow - 1);
    // With firstRow 3, a lastRow of 5 allows 3 rows and a lastRow of 0 allows one.
    return lastRow >= firstRow ? int64_t{lastRow} - firstRow + 1 : 1;
}

void WriteFieldElementXML(TIBXSQLVAR& field, std::string_view elementName, TDataSetWriter& writer,
                          bool withTypes) {
    const T type = FieldXMLType(field);
    std::string buffer;
    if (field.GetIsNull()) {
        writer.WriteField({elementName, type, {}, true}, withTypes);
        return;
    }
    writer.WriteField({elementName, type, FieldDocumentValue(field, type, buffer), false}, withTypes);
}

void WriteDataSetRowXML(TDataSetWriter& writer, TIBSQL& sql, bool withTypes, bool closeRow,
                        std::string_view rowName, const TXmlAttributes& rowAttributes,
                        std::string_view excludedColumns) {
    WriteRowColumns(writer, sql, withTypes, closeRow, rowName, rowAttributes, excludedColumns, false);
}

void WriteDataSetRowFieldsXML(TDataSetWriter& writer, TIBSQL& sql, bool withTypes, bool closeRow,
                              std::string_view rowName, const TXmlAttributes& rowAttributes,
                              std::string_view columns) {
    WriteRowColumns(writer, sql, withTypes, closeRow, rowName, rowAttributes, columns, true);
}

void WriteDataSetXML(TIBSQL& sql, std::ostream& out, int firstRow, int lastRow, bool withTypes,
                     const TXmlAttributes& rootAttributes) {
    TDataSetWriterOptions options;
    options.layout = XmlIndent() ? TDataSetLayout::Indented : TDataSetLayout::Compact;
    TDataSetWriter writer(out, options);
    writer.BeginDocument(kDataSetRoot, rootAttributes);
    WriteRowRange(sql, firstRow, lastRow, [&] { WriteDataSetRowXML(writer, sql, withTypes, true); });
    writer.EndDocument();
}

void WriteDataSetRowStream(TIBSQL& sql, TDataSetWriter& writer, std::string_view rowName) {
    writer.BeginRow(rowName);
    // One buffer serves all columns: a value has to be written before the next field overwrites
    // it.
    std::string buffer;
    for (int i = 0; i < sql.FieldCount(); ++i) {
        TIBXSQLVAR& field = sql.Fields(i);
        const T type = FieldXMLType(field);
        const std::string name = field.GetName();
        if (field.GetIsNull())
            writer.WriteField({name, type, {}, true});
        else
            writer.WriteField({name, type, FieldDocumentValue(field, type, buffer), false});
    }
    writer.EndRow();
}

void WriteDataSetStream(TIBSQL& sql, std::ostream& out, int firstRow, int lastRow) {
    TDataSetWriter writer(out, {TDataSetLayout::Plain});
    writer.BeginDocument();
    try {
        WriteRowRange(sql, firstRow, lastRow, [&] { WriteDataSetRowStream(sql, writer); });
    } catch (...) {
        // Closes the root, then passes the error on. The normal EndDocument stands outside the try
        // block, so a failure in it does not lead here and end the document twice.
        writer.EndDocument();
        throw;
    }
    writer.EndDocument();
}

// ---------------------------------------------------------------------------

void SetParamFromXML(const XmlNode& element, TIBXSQLVAR& param, TCDataBinding cdataBinding) {
    // The null mark wins over any content or type that the element also has.
    if (element.attr("isNull") == "1") {
        param.SetNull();
        return;
    }
    const std::optional<std::string> typeName = element.findAttr("type");
    std::string cdata;
    // CDATA is looked at before the missing type is, since CDATA without a type binds as text
    // while a plain element without a type binds NULL.
    if (GetCDataText(element, cdata)) {
        // A CDATA value without a type is taken as text.
        const T type = typeName && cdataBinding == TCDataBinding::ByType ? DataSetTypeFromName(*typeName) : T::Text;
        if (type == T::Text) {
            param.SetAsString(cdata);
            return;
        }
        std::string bytes;
        if (!TryDecodeBase64(cdata, bytes))
            throw EConvertError("Invalid Base64 value of '" + element.name() + "'");
        // A binary DATASET value bound to a text column is a text in the
        // document's windows-1250; the attachment speaks UTF-8.
        if (param.IsTextDeclared())
            param.SetAsString(Cp1250ToUtf8(bytes));
        else if (param.IsBlob())
            param.SetAsBinary(bytes);
        else
            param.SetAsString(bytes);
        return;
    }
    if (!typeName) {
        param.SetNull();
        return;
    }
    // Keeps the characters alive that the trimmed view points into.
    const std::string raw = element.text();
    const std::string_view text = TrimRightControls(raw);
    switch (DataSetTypeFromName(*typeName)) {
    case T::Float:
        param.SetAsDouble(WireTextToFloat(text));
        break;
    case T::Date:
    case T::Time:
    case T::DateTime:
        param.SetAsDateTime(WireTextToDateTime(text));
        break;
    default:
        // Integers and booleans come this way too: their text goes to the parameter without being
        // parsed here.
        param.SetAsString(text);
        break;
    }
}

}  // namespace kx
