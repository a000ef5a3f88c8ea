// Fuzzes the import's text sources: decoding by code page and mark, then
// separated values (separator and quote from the first two bytes) and fixed
// widths. Every row of a table has as many cells as row 0, the widths are
// never negative, and each cell is valid UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/core/import/import_text_source.h"
#include "common/text/code_pages.h"

namespace {

void Check(const kx::TImportSourceTable& table) {
    for (const kx::TImportRow& row : table.rows) {
        if (row.size() != table.rows[0].size()) std::abort();
        for (const std::string& cell : row)
            if (!kx::IsValidUtf8(cell)) std::abort();
    }
    if (!table.rows.empty() && table.blob.size() != table.rows[0].size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static const unsigned kCodePages[] = {0, 1, 2, 1250, 852, 1200, 1201, 65001, 4242};
    const unsigned codePage = kCodePages[data[0] % 9];
    std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
    kx::TImportText text = kx::DecodeImportText(bytes, codePage, 3 + data[0] % 2);
    kx::TSeparatedOptions options;
    options.separator = std::string(1, char(data[1]));
    options.quote = std::string(1, char(data[2]));
    Check(kx::ParseSeparatedText(text.text, options));
    std::vector<int> widths = {int(data[1] % 7) - 1, int(data[2] % 5)};
    Check(kx::ParseFixedText(text.text, widths));
    for (int width : widths)
        if (width < 0) std::abort();
    return 0;
}
