#pragma once
// Text sources of the universal import: the file's bytes decoded once into
// UTF-8 by the chosen code page (or by a UTF-8 mark), then parsed as
// separated values or fixed-width columns into the source table.
#include <string>
#include <string_view>
#include <vector>

#include "client/core/import/import_table.h"

namespace kx {

struct TImportText {
    std::string text;          // UTF-8
    unsigned codePage = 1250;  // the list's number the text was read with
    bool markFound = false;    // a UTF-8 mark chose UTF-8 over codePage
};

// generation 4 honours a UTF-8 byte-order mark; generation 3 reads it as
// bytes of the chosen code page.
TImportText DecodeImportText(std::string_view bytes, unsigned codePage, int generation);

struct TSeparatedOptions {
    std::string separator = ";";  // its first character counts; empty means ";"
    std::string quote = "\"";     // its first character counts; blank means no quoting
};

// Row 0 stays empty; each line is one row. A line end (CR LF, CR or LF)
// always ends the row and the quoted state.
TImportSourceTable ParseSeparatedText(std::string_view text, const TSeparatedOptions& options);
// Widths in characters; without widths the first line's length is the one
// width. A line longer than the widths widens the last column (widths
// receives the new value).
TImportSourceTable ParseFixedText(std::string_view text, std::vector<int>& widths);

}  // namespace kx
