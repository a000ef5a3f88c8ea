#include "server/platform/sql/sql_text_table.h"

#include <algorithm>
#include <ostream>

#include "common/text/code_pages.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"
#include "server/platform/sql/dataset_sql.h"
#include "server/platform/sql/sql_field_types.h"

namespace kx {
namespace {

// Lengths of "2000-12-31", "23:59:59" and "2000-12-31 23:59:59" as values
// are shown.
constexpr int kDateWidth = 10;
constexpr int kTimeWidth = 8;
constexpr int kDateTimeWidth = 19;

int CharCount(std::string_view utf8) {
    int n = 0;
    for (char ch : utf8)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

// Appends the cell: text cut or padded to width characters, then a blank.
void AppendCell(std::string& line, std::string_view text, int width) {
    int chars = 0;
    size_t pos = 0;
    while (pos < text.size() && chars < width) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        if (lead < 0x80) {  // most of every table: one byte, one character
            line += lead < 0x20 ? ' ' : static_cast<char>(lead);
            ++pos;
            ++chars;
            continue;
        }
        const size_t start = pos;
        try {
            DecodeUtf8(text, pos);
        } catch (const EConvertError&) {
            pos = start + 1;
            line += '?';
            ++chars;
            continue;
        }
        line.append(text, start, pos - start);
        ++chars;
    }
    line.append(static_cast<size_t>(width - chars) + 1, ' ');
}

std::string_view TrimRightBlanks(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The text of one cell of the current row into cell; buffer holds a value's
// text on its way. Both keep their storage from row to row.
void CellText(TIBXSQLVAR& field, std::string& cell, std::string& buffer) {
    try {
        const int kind = FieldDataType(field);
        const bool isNull = field.GetIsNull();
        if (kind == KX_DT_BLOB) cell = isNull ? "(blob)" : "(BLOB)";
        else if (kind == KX_DT_MEMO) cell = isNull ? "(memo)" : "(MEMO)";
        else if (isNull) cell.clear();
        else cell.assign(TrimRightBlanks(FieldDataSetValue(field, FieldXMLType(field), buffer)));
    } catch (const std::exception&) {
        cell = "?";
    }
}

}  // namespace

int TextTableColumnWidth(int fieldKind, std::string_view name, int dataSize) {
    int least;
    switch (fieldKind) {
    case KX_DT_SMALLINT:
    case KX_DT_WORD: least = 5; break;
    case KX_DT_INTEGER:
    case KX_DT_FLOAT: least = 15; break;
    case KX_DT_DATE: least = kDateWidth; break;
    case KX_DT_TIME: least = kTimeWidth; break;
    case KX_DT_DATETIME: least = kDateTimeWidth; break;
    default: least = dataSize; break;
    }
    return std::min(std::max(CharCount(name), least), kTextTableMaxWidth);
}

TTextTableWriter::TTextTableWriter(std::ostream& out, std::vector<TTextTableColumn> columns)
    : out_(out), columns_(std::move(columns)) {}

void TTextTableWriter::WriteLine(const std::string& utf8Line) {
    out_ << Utf8ToCp1250(utf8Line) << "\r\n";
}

void TTextTableWriter::WriteHeader() {
    std::string line;
    for (const auto& column : columns_) AppendCell(line, column.name, column.width);
    WriteLine(line);
    WriteRule();
}

void TTextTableWriter::WriteRule() {
    size_t length = 0;
    for (const auto& column : columns_) length += static_cast<size_t>(std::max(column.width, 0)) + 1;
    WriteLine(std::string(length, '-'));
}

void TTextTableWriter::WriteRow(const std::vector<std::string>& cells) {
    line_.clear();  // its storage serves every row
    for (size_t i = 0; i < columns_.size(); ++i)
        AppendCell(line_, i < cells.size() ? std::string_view(cells[i]) : std::string_view(), columns_[i].width);
    WriteLine(line_);
}

void WriteSQLResultAsText(TIBSQL& sql, std::ostream& out, int firstRow, int progressValue,
                          const TTextTableProgress& progress, intptr_t userData, int lastRow) {
    std::vector<TTextTableColumn> columns;
    for (int i = 0; i < sql.FieldCount(); ++i) {
        TIBXSQLVAR& field = sql.Fields(i);
        const std::string name = field.GetName();
        columns.push_back({name, TextTableColumnWidth(FieldDataType(field), name, field.DeclaredSize())});
    }
    TTextTableWriter table(out, std::move(columns));
    table.WriteHeader();
    int64_t allowed = ApplyRowRange(sql, firstRow, lastRow);
    std::vector<std::string> cells(static_cast<size_t>(sql.FieldCount()));
    std::string buffer;
    while (allowed != 0 && !sql.Eof()) {
        for (int i = 0; i < sql.FieldCount(); ++i) CellText(sql.Fields(i), cells[static_cast<size_t>(i)], buffer);
        table.WriteRow(cells);
        if (progress && progressValue != 0) {
            progress(userData, progressValue, 0);
            if (!sql.GetOpen()) break;
        }
        sql.Next();
        if (allowed > 0) --allowed;
    }
    table.WriteRule();
}

}  // namespace kx
