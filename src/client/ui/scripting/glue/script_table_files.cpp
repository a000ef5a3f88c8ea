/*
 * Moves whole tables between files and rows of strings, and wraps the readers and the writer as
 * script functions. Text files are first decoded to UTF-8, then cut into cells by a splitter fed
 * one byte at a time; DBF files and workbooks come through their own readers. Rows that were read
 * are padded to equal width before they go back. Each file function runs its body inside Guarded,
 * which turns an exception into the error text and false, so a script sees a result instead of a
 * raised error.
 */
#include "client/ui/scripting/glue/script_table_files.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "client/core/exports/dbf_table.h"
#include "client/core/import/import_sheet_book.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/text/code_page_list.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

namespace fs = std::filesystem;

// Rows of 3 and 1 cells both end with 3, the new ones empty, so a script can index every row up to
// the same column.
void PadRows(TScriptTable& rows) {
    size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    for (auto& r : rows) r.resize(width);
}

// A table name without extension names the ".dbf" file.
fs::path DbfPath(const std::string& tableName) {
    fs::path p(tableName);
    if (!p.has_extension()) p += ".dbf";
    return p;
}

// The special entries name the target systems' code pages.
unsigned RealCodePage(unsigned cp) {
    if (cp == 0) return kCodePageCp1250;
    if (cp == 1) return kCodePageCp852;
    if (cp == 2) return 10029;
    return cp;
}

// Text without a code page is bytes as stored: a UTF-8 byte-order mark
// means UTF-8, anything else windows-1250.
std::string DecodeText(const std::string& bytes, bool hasCodePage, unsigned cp) {
    // UTF-16 is put together by hand: the bytes 41 00 under 1200, or 00 41 under 1201, both give
    // U+0041. An odd last byte is ignored by the loop's condition.
    if (cp == 1200 || cp == 1201) {
        std::u16string wide;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
            wide.push_back(static_cast<char16_t>(cp == 1200 ? (a | (b << 8)) : ((a << 8) | b)));
        }
        // Left in place, the mark would become part of the first cell and hide a quote at its
        // start.
        if (!wide.empty() && wide.front() == u'\xFEFF') wide.erase(0, 1);
        return WideStringToString(wide, kCodePageUtf8);
    }
    // A missing name and a list entry numbered 0 both arrive with cp 0, so the flag has to tell
    // them apart: only the missing name lets a byte-order mark decide.
    if (!hasCodePage) {
        if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return bytes.substr(3);
        return Cp1250ToUtf8(bytes);
    }
    const unsigned real = RealCodePage(cp);
    if (real == kCodePageUtf8) return bytes.rfind("\xEF\xBB\xBF", 0) == 0 ? bytes.substr(3) : bytes;
    if (real == kCodePageCp1250) return Cp1250ToUtf8(bytes);
    return ConvertCodePage(bytes, real, kCodePageUtf8);
}

// A quoted cell: the text between the quote and its closing quote, doubled
// quotes made single; what follows the closing quote is dropped.
std::string ExtractQuoted(const std::string& cell, char quote) {
    // Starts at 1, as the caller has checked that cell[0] is the quote. With the quote ", the cell
    // "a""b"x gives a"b; without a closing quote the text runs to the end of the cell.
    std::string out;
    for (size_t i = 1; i < cell.size(); ++i) {
        if (cell[i] != quote) {
            out += cell[i];
        } else if (i + 1 < cell.size() && cell[i + 1] == quote) {
            out += quote;
            ++i;
        } else {
            break;
        }
    }
    return out;
}

// Collects bytes into cell_, cells into row_ and rows into rows_. Quotes stay in the cell until
// EndCell removes them. Finish moves the rows out, so a splitter serves one text.
class TTextSplitter {
public:
    TTextSplitter(bool fixed, bool quoting, char quote, char separator)
        : fixed_(fixed), quoting_(quoting), quote_(quote), separator_(separator) {}

    void Put(char ch) {
        // Tested before the control characters are dropped, so a tab can be the separator. In
        // fixed mode no separator counts, and each line becomes a single cell.
        if (!fixed_ && ch == separator_ && !(quoting_ && inQuotes_)) return EndCell();
        // A doubled quote flips the state twice and so stays inside: in "a"";b" the semicolon does
        // not split, and the cell becomes a";b.
        if (!fixed_ && quoting_ && ch == quote_) inQuotes_ = !inQuotes_;
        // The cast matters where char is signed: bytes of UTF-8 sequences would be negative there
        // and be dropped as control characters.
        if (static_cast<unsigned char>(ch) < 0x20 && ch != separator_) return;
        cell_ += ch;
        pending_ = true;
    }
    // An empty line still gives a row with one empty cell, and "a;" gives two cells.
    void EndLine() {
        EndCell();
        rows_.push_back(std::move(row_));
        row_.clear();
        pending_ = false;
        // An unclosed quote therefore ends with its line and cannot swallow the separators of the
        // next one.
        inQuotes_ = false;
    }
    TScriptTable Finish() {
        // Adds a last line that has no line break; after a line break both tests fail, so no empty
        // row follows.
        if (pending_ || !row_.empty()) EndLine();
        PadRows(rows_);
        return std::move(rows_);
    }

private:
    void EndCell() {
        if (quoting_ && !cell_.empty() && cell_[0] == quote_) cell_ = ExtractQuoted(cell_, quote_);
        row_.push_back(std::move(cell_));
        cell_.clear();
        pending_ = true;
    }

    bool fixed_, quoting_;
    char quote_, separator_;
    bool inQuotes_ = false, pending_ = false;
    std::string cell_;
    std::vector<std::string> row_;
    TScriptTable rows_;
};

std::string TrimmedText(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Reads "name:type:size:decimals", where everything after the name may be missing. "PRICE:N:12:2"
// starts as Integer of size 10, takes size 12 and 2 decimals, and so ends as Float; "NAME" alone
// is Character of size 255. Only the first letter of the type counts.
TDbfField FieldOf(const std::string& definition) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t colon = definition.find(':', start);
        parts.push_back(definition.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    TDbfField f;
    f.name = parts[0];
    const char type = parts.size() > 1 && !parts[1].empty() ? AsciiUpperCase(parts[1])[0] : 'C';
    switch (type) {
        case 'N': f.type = TDbfFieldType::Integer; f.size = 10; break;
        case 'F': f.type = TDbfFieldType::Float; f.size = 20; break;
        case 'D': f.type = TDbfFieldType::Date; f.size = 8; break;
        case 'M': f.type = TDbfFieldType::Memo; f.size = 10; break;
        case 'B': f.type = TDbfFieldType::Blob; f.size = 10; break;
        default: f.type = TDbfFieldType::Character; f.size = 255; break;
    }
    // An empty part keeps the type's default. A part that is no number makes std::stoi throw,
    // which Guarded reports as the error text.
    if (parts.size() > 2 && !parts[2].empty()) f.size = std::stoi(parts[2]);
    if (parts.size() > 3 && !parts[3].empty()) f.decimals = std::stoi(parts[3]);
    if (f.type == TDbfFieldType::Integer && f.decimals > 0) f.type = TDbfFieldType::Float;
    return f;
}

template <class F>
bool Guarded(std::string& err, F&& body) {
    err.clear();
    try {
        return body();
    } catch (const std::exception& e) {
        err = e.what();
        return false;
    }
}

}  // namespace

bool ScriptCodePageByName(const std::string& name, unsigned& codePage) {
    if (name.empty()) return false;
    for (int i = 0; i < kCodePageListCount; ++i) {
        const TCodePageEntry& e = CodePageListEntry(i);
        // Entries without a charset are known by their display name. The first match wins, and
        // codePage stays untouched when nothing matches.
        const std::string_view key = e.Charset.empty() ? e.DisplayName : e.Charset;
        if (key == name) {
            codePage = e.Number;
            return true;
        }
    }
    return false;
}

bool ReadDbfTableIntoArray(const std::string& tableName, TScriptTable& rows, std::string& err,
                           const std::string& codePage) {
    rows.clear();
    return Guarded(err, [&] {
        TDbfReadOptions options;
        unsigned cp = 0;
        // Our tables keep their texts in the OEM code page; a name read otherwise.
        if (ScriptCodePageByName(codePage, cp)) options.codePage = RealCodePage(cp);
        const TDbfTable table = ReadDbfFile(DbfPath(tableName), options);
        // Row 0 holds the field names and the records follow. A null value becomes an empty
        // string, so a script cannot tell the two apart.
        std::vector<std::string> names;
        for (const TDbfField& f : table.fields) names.push_back(f.name);
        rows.push_back(std::move(names));
        for (const TDbfRecord& r : table.records) {
            std::vector<std::string> row;
            for (const auto& v : r) row.push_back(v.value_or(std::string()));
            rows.push_back(std::move(row));
        }
        PadRows(rows);
        return true;
    });
}

bool WriteDbfTableFromArray(const std::string& tableName, const TScriptTable& rows, std::string& err,
                            const std::string& codePage) {
    (void)codePage;  // the writer keeps character fields in the OEM code page
    return Guarded(err, [&] {
        // Row 0 defines the fields, and the data starts at row 1.
        if (rows.empty() || rows[0].empty()) {
            err = LangConst("ERR_SCRIPT_NOTABLEDEF", "Chybí definice tabulky.");
            return false;
        }
        std::vector<TDbfField> fields;
        for (const std::string& definition : rows[0]) fields.push_back(FieldOf(definition));
        TDbfWriter writer(DbfPath(tableName), fields);
        for (size_t r = 1; r < rows.size(); ++r) {
            TDbfRecord record;
            // The fields set the record's length: cells beyond them are ignored, and missing ones
            // are written as null, unlike an empty cell, which stays an empty text.
            for (size_t i = 0; i < fields.size(); ++i)
                record.push_back(i < rows[r].size() ? std::optional<std::string>(rows[r][i]) : std::nullopt);
            writer.append(record);
        }
        writer.close();
        return true;
    });
}

TScriptTable SplitTextTable(const std::string& bytes, bool isFixed, const std::string& quote,
                            const std::string& separator, const std::string& codePage) {
    unsigned cp = 0;
    const bool hasCodePage = ScriptCodePageByName(codePage, cp);
    // Decoded before splitting, because the splitter compares single bytes: in UTF-8 an ASCII
    // quote or separator never occurs inside a longer sequence.
    const std::string text = DecodeText(bytes, hasCodePage, cp);
    // A blank quote text switches quoting off. The separator is not trimmed, so a tab or a blank
    // works; an empty one means a semicolon.
    const std::string q = TrimmedText(quote);
    TTextSplitter split(isFixed, !q.empty(), q.empty() ? '"' : q[0], separator.empty() ? ';' : separator[0]);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r') {
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
            split.EndLine();
        } else if (ch != '\n') {
            split.Put(ch);
        }
    }
    return split.Finish();
}

bool ReadTxtFileIntoArray(const std::string& fileName, TScriptTable& rows, std::string& err, bool isFixed,
                          const std::string& quote, const std::string& separator, const std::string& codePage) {
    rows.clear();
    return Guarded(err, [&] {
        std::string bytes;
        if (!LoadStreamFromFile(bytes, fileName)) {
            err = LangFormat("ERR_SCRIPT_FILEREAD", {fileName}, "Soubor %s nelze přečíst.");
            return false;
        }
        rows = SplitTextTable(bytes, isFixed, quote, separator, codePage);
        // An empty file gives no rows and therefore false, with err left empty.
        return !rows.empty();
    });
}

bool ReadXlsFileIntoArray(const std::string& fileName, TScriptTable& rows, std::string& err, int sheetIndex,
                          const std::string& codePage) {
    (void)codePage;  // workbooks carry their own encoding
    rows.clear();
    return Guarded(err, [&] {
        const std::string ext = AsciiLowerCase(fs::path(fileName).extension().string());
        // Any extension other than .xlsx, in either case, goes to the xls reader.
        std::unique_ptr<TSheetBook> book = ext == ".xlsx" ? OpenXlsxBook(fileName) : OpenXlsBook(fileName);
        const TImportSourceTable table = ReadSheetTable(*book, sheetIndex);
        // Copying starts at index 1, so the first row of the source table is not handed over.
        for (size_t r = 1; r < table.rows.size(); ++r) rows.push_back(table.rows[r]);
        PadRows(rows);
        return true;
    });
}

TScriptValue ScriptTableValue(const TScriptTable& rows) {
    auto outer = std::make_shared<TScriptBox>();
    for (const auto& row : rows) {
        auto inner = std::make_shared<TScriptBox>();
        for (const std::string& cell : row) inner->items.push_back(TScriptValue::Str(cell));
        outer->items.push_back(TScriptValue::Boxed(TScriptValueKind::Array, std::move(inner)));
    }
    return TScriptValue::Boxed(TScriptValueKind::Array, std::move(outer));
}

TScriptTable ScriptTableOf(const TScriptValue& value) {
    TScriptTable rows;
    if (value.kind != TScriptValueKind::Array || !value.box) return rows;
    for (const TScriptValue& row : value.box->items) {
        // A row that is not an array stays as an empty row, which keeps the later rows at their
        // positions.
        std::vector<std::string> cells;
        if (row.kind == TScriptValueKind::Array && row.box)
            for (const TScriptValue& cell : row.box->items) cells.push_back(cell.s);
        rows.push_back(std::move(cells));
    }
    return rows;
}

std::vector<TScriptHostFunction> ScriptTableFunctions() {
    // Every function: the table in argument 1, the error text in argument 2.
    const auto reader = [](std::function<bool(TScriptCall&, TScriptTable&, std::string&)> read) {
        // The reader is captured by value, since the returned function is called long after this
        // one has ended.
        return [read](TScriptCall& c) {
            TScriptTable rows;
            std::string err;
            const bool ok = read(c, rows, err);
            // Set after a failure too: the script's table is then replaced by whatever was read,
            // usually an empty one.
            c.Arg(1) = ScriptTableValue(rows);
            c.Arg(2) = TScriptValue::Str(err);
            c.Result() = TScriptValue::Bool(ok);
        };
    };
    return {
        reader([](TScriptCall& c, TScriptTable& rows, std::string& err) {
            return ReadDbfTableIntoArray(c.Arg(0).s, rows, err, c.Arg(3).s);
        }),
        [](TScriptCall& c) {
            // Written out without the wrapper, because the table is input here and argument 1 must
            // keep its value.
            std::string err;
            const bool ok = WriteDbfTableFromArray(c.Arg(0).s, ScriptTableOf(c.Arg(1)), err, c.Arg(3).s);
            c.Arg(2) = TScriptValue::Str(err);
            c.Result() = TScriptValue::Bool(ok);
        },
        reader([](TScriptCall& c, TScriptTable& rows, std::string& err) {
            return ReadTxtFileIntoArray(c.Arg(0).s, rows, err, c.Arg(3).i != 0, c.Arg(4).s, c.Arg(5).s, c.Arg(6).s);
        }),
        reader([](TScriptCall& c, TScriptTable& rows, std::string& err) {
            return ReadXlsFileIntoArray(c.Arg(0).s, rows, err, static_cast<int>(c.Arg(3).i), c.Arg(4).s);
        }),
    };
}

}  // namespace kx
