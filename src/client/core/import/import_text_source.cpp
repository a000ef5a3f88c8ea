/*
 * Decodes a text source to UTF-8 and splits it into the source table, by separator or by fixed
 * widths. Both parsers share WalkLines, which passes plain runs in one piece and hands over singly
 * the characters that need a decision. They collect a line in local state, which the line-end
 * callback turns into a row and resets. Row 0 is added first and left empty for the names, and the
 * padding at the end gives all rows the same width.
 */
#include "client/core/import/import_text_source.h"

#include <algorithm>
#include <array>

#include "client/core/import/import_code_page.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"

namespace kx {

namespace import_text {

constexpr unsigned kUtf16Le = 1200;
constexpr unsigned kUtf16Be = 1201;
constexpr char32_t kByteOrderMark = 0xFEFF;

// Valid input is copied as it is; otherwise each character is decoded leniently and written again,
// so the parsers can step by lead byte.
std::string CleanUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size());
    for (size_t pos = 0; pos < bytes.size();) AppendUtf8(out, DecodeUtf8Lenient(bytes, pos));
    return out;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    // An odd last byte is dropped.
    size_t units = bytes.size() / 2;
    auto unitAt = [&](size_t i) {
        auto hi = uint8_t(bytes[2 * i + (bigEndian ? 0 : 1)]);
        auto lo = uint8_t(bytes[2 * i + (bigEndian ? 1 : 0)]);
        return char16_t((hi << 8) | lo);
    };
    for (size_t i = 0; i < units; ++i) {
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            char32_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate without its partner has no UTF-8 form and becomes the replacement character.
        if (unit >= 0xD800 && unit <= 0xDFFF) unit = 0xFFFD;
        if (i == 0 && unit == kByteOrderMark) continue;  // an invisible mark would join the first name
        AppendUtf8(out, unit);
    }
    return out;
}

// The byte length of the UTF-8 character starting at text[pos] (1 for a
// stray byte), never past the end.
size_t CharLength(std::string_view text, size_t pos) {
    auto lead = uint8_t(text[pos]);
    // Judges by the lead byte alone; the continuation bytes are not checked.
    size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size() - pos);
}

std::string_view FirstChar(std::string_view text) {
    return text.empty() ? text : text.substr(0, CharLength(text, 0));
}

size_t CharCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += CharLength(text, pos)) ++count;
    return count;
}

// Bytes that end a run of plain characters: the first bytes of the
// separator and the quote (ASCII or UTF-8 lead bytes, never continuation
// bytes, so runs end at character boundaries).
using TStopBytes = std::array<bool, 256>;

TStopBytes StopBytes(std::initializer_list<std::string_view> chars) {
    TStopBytes stops{};
    for (std::string_view ch : chars)
        if (!ch.empty()) stops[uint8_t(ch[0])] = true;
    return stops;
}

// Walks the text line by line: onRun gets runs of plain characters (no
// control character, no stop byte), onChar every other character but line
// ends, onLineEnd the end of each line (CR LF, CR or LF) and of a last line
// without one.
template <typename Run, typename Char, typename LineEnd>
void WalkLines(std::string_view text, const TStopBytes& stops, Run onRun, Char onChar, LineEnd onLineEnd) {
    size_t pos = 0;
    while (pos < text.size()) {
        auto c = uint8_t(text[pos]);
        if (c == '\r' || c == '\n') {
            pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
            onLineEnd();
        } else if (c < 32 || stops[c]) {
            size_t length = CharLength(text, pos);
            onChar(text.substr(pos, length));
            pos += length;
        } else {
            size_t start = pos;
            while (pos < text.size() && uint8_t(text[pos]) >= 32 && !stops[uint8_t(text[pos])]) ++pos;
            onRun(text.substr(start, pos - start));
        }
    }
    // A text that ends with a line end gets no extra empty row.
    if (!text.empty() && text.back() != '\r' && text.back() != '\n') onLineEnd();
}

bool IsKept(std::string_view ch) { return uint8_t(ch[0]) > 31; }

// A cell that begins with the quote: the text up to the matching closing
// quote, doubled quotes standing for one; the rest is dropped.
std::string Unquoted(const std::string& cell, std::string_view quote) {
    // With the quote ", the cell "a""b"c gives a"b: the doubled quote becomes one, the next single
    // one ends the text and c is dropped. Without a closing quote the text runs to the cell's end.
    if (quote.empty() || cell.compare(0, quote.size(), quote) != 0) return cell;
    std::string out;
    size_t pos = quote.size();
    while (pos < cell.size()) {
        if (cell.compare(pos, quote.size(), quote) == 0) {
            if (cell.compare(pos + quote.size(), quote.size(), quote) != 0) break;
            out += quote;
            pos += 2 * quote.size();
            continue;
        }
        size_t length = CharLength(cell, pos);
        out.append(cell, pos, length);
        pos += length;
    }
    return out;
}

void FinishTable(TImportSourceTable& table, int columns) {
    if (table.rows.empty()) return;
    table.padTo(columns);
}

}  // namespace import_text

TImportText DecodeImportText(std::string_view bytes, unsigned codePage, int generation) {
    using namespace import_text;
    TImportText result;
    result.codePage = ImportListedCodePage(codePage);
    // From generation 4 on, a UTF-8 mark overrides the chosen code page; before that the three
    // bytes are decoded like the rest.
    if (generation >= 4 && bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        result.codePage = kCodePageUtf8;
        result.markFound = true;
        result.text = CleanUtf8(bytes.substr(3));
        return result;
    }
    if (result.codePage == kUtf16Le || result.codePage == kUtf16Be) {
        result.text = Utf16ToUtf8(bytes, result.codePage == kUtf16Be);
        return result;
    }
    if (result.codePage == kCodePageUtf8) {
        result.text = CleanUtf8(bytes);
        return result;
    }
    result.text = ConvertCodePage(bytes, ImportConversionCodePage(result.codePage), kCodePageUtf8);
    return result;
}

TImportSourceTable ParseSeparatedText(std::string_view text, const TSeparatedOptions& options) {
    using namespace import_text;
    TImportSourceTable table;
    if (text.empty()) return table;
    // The option texts as whole characters, so that they compare with the text's.
    const std::string separatorText = CleanUtf8(options.separator), quoteText = CleanUtf8(options.quote);
    std::string_view separator = separatorText.empty() ? std::string_view(";") : FirstChar(separatorText);
    // A blank quote option turns quoting off.
    std::string_view quote = TrimWhiteSpaceView(quoteText).empty() ? std::string_view() : FirstChar(quoteText);
    table.rows.emplace_back();
    TImportRow row;
    std::string pending;
    bool inQuotes = false;
    int columns = 0;
    auto addCell = [&] {
        // Quotes are removed only when the cell begins with one; a"b;c" stays one cell with its
        // quotes, as the separator inside them does not split.
        if (!quote.empty() && pending.compare(0, quote.size(), quote) == 0)
            row.push_back(Unquoted(pending, quote));
        else
            row.push_back(std::move(pending));
        pending.clear();
    };
    auto onChar = [&](std::string_view ch) {
        // Compared before control characters are dropped, so a tab can be the separator.
        if (ch == separator) {
            if (inQuotes)
                pending += ch;
            else
                addCell();
        } else if (!quote.empty() && ch == quote) {
            // A doubled quote switches twice and so leaves the state unchanged; the quotes stay in
            // the cell until addCell removes them.
            inQuotes = !inQuotes;
            pending += ch;
        } else if (IsKept(ch)) {
            pending += ch;
        }
    };
    auto onLineEnd = [&] {
        addCell();
        columns = std::max(columns, int(row.size()));
        table.rows.push_back(std::move(row));
        row.clear();
        // A line end closes the record even inside quotes, so an unclosed quote affects no later
        // line.
        inQuotes = false;
    };
    auto onRun = [&](std::string_view run) { pending += run; };
    WalkLines(text, StopBytes({separator, quote}), onRun, onChar, onLineEnd);
    FinishTable(table, columns);
    return table;
}

TImportSourceTable ParseFixedText(std::string_view text, std::vector<int>& widths) {
    using namespace import_text;
    TImportSourceTable table;
    // Done before the empty-text return, so the caller gets no negative widths back in either
    // case.
    for (int& width : widths) width = std::max(width, 0);
    if (text.empty()) return table;
    table.rows.emplace_back();
    std::string line;
    auto onChar = [&](std::string_view ch) {
        if (IsKept(ch)) line += ch;
    };
    auto onLineEnd = [&] {
        // Without widths, the first line's length makes a single column.
        if (widths.empty()) widths.push_back(int(CharCount(line)));
        TImportRow row;
        size_t pos = 0;
        for (int width : widths) {
            size_t start = pos;
            // Widths count characters, not bytes; a line that ends early leaves the remaining
            // cells empty.
            for (int n = 0; n < width && pos < line.size(); ++n) pos += CharLength(line, pos);
            row.push_back(line.substr(start, pos - start));
        }
        if (pos < line.size()) {
            std::string_view rest = std::string_view(line).substr(pos);
            row.back() += rest;
            // The last column takes the surplus and keeps the new width for later lines: widths 3
            // and 2 with the line abcdefgh give abc and defgh, and the last width becomes 5.
            widths.back() += int(CharCount(rest));
        }
        table.rows.push_back(std::move(row));
        line.clear();
    };
    auto onRun = [&](std::string_view run) { line += run; };
    // No stop bytes are needed, as only control characters have to be singled out here.
    WalkLines(text, TStopBytes{}, onRun, onChar, onLineEnd);
    FinishTable(table, int(widths.size()));
    return table;
}

}  // namespace kx
