/*
 * Turns Word and Excel files into plain text, choosing the reader by the file's first bytes rather
 * than by its extension. Each public function reads the whole file first, and a read that throws
 * becomes false with the exception's message in error.
 */
#include "client/ui/documents/ole/office_text.h"

#include <algorithm>
#include <filesystem>

#include "client/core/import/import_sheet_book.h"
#include "common/files/atomic_file.h"
#include "common/files/docx_text.h"
#include "common/files/word_doc_text.h"

namespace kx {

namespace {

// A file shorter than the signature does not match, as substr stops at the end of the bytes.
bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

// A cell key holds the row in its upper 32 bits and the column in the lower 32, both counted from
// 1: 0x200000003 is row 2, column 3. The first pass finds the last row and column, the second
// writes the full grid without the tabs that end a row.
std::string SheetText(const TSheetGrid& grid) {
    int rows = 0, columns = 0;
    for (const auto& [key, text] : grid.cells) {
        rows = std::max(rows, static_cast<int>(key >> 32));
        columns = std::max(columns, static_cast<int>(key & 0xFFFFFFFFu));
    }
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        std::string line;
        for (int c = 1; c <= columns; ++c) line += (c > 1 ? "\t" : "") + grid.at(r, c);
        while (!line.empty() && line.back() == '\t') line.pop_back();
        out += line + "\n";
    }
    return out;
}

}  // namespace

bool WordFileToText(const std::string& fileName, std::string& text, std::string& error) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(fileName);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    if (StartsWith(bytes, "PK\x03\x04")) return DocxToText(bytes, text, error);
    if (StartsWith(bytes, "\xD0\xCF\x11\xE0")) {
        // antiword's output goes beside the working file, in the user's own folder.
        return WordDocToText(fileName, fileName + ".txt", text, error);
    }
    error = "no Word document";
    return false;
}

// The text is cleared only once the book is open, so a failure to open leaves the caller's text
// alone, while one in a later sheet leaves the sheets read so far.
bool ExcelFileToText(const std::string& fileName, std::string& text, std::string& error) {
    try {
        std::string bytes = ReadFileBytes(fileName);
        std::unique_ptr<TSheetBook> book =
            StartsWith(bytes, "PK\x03\x04") ? OpenXlsxBookBytes(std::move(bytes)) : OpenXlsBook(fileName);
        text.clear();
        for (int i = 0; i < book->sheetCount(); ++i) {
            // Rows end with a newline already, so this one makes a blank line between sheets.
            if (i > 0) text += "\n";
            text += SheetText(book->readSheet(i));
        }
        return true;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace kx
