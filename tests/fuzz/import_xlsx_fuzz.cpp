// Fuzzes the import's xlsx reader over arbitrary bytes (zip archives of the
// seed corpus mutated): it raises or gives sheets whose rows all have the
// width of row 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/core/import/import_errors.h"
#include "client/core/import/import_sheet_book.h"
#include "common/xml/xml_document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto book = kx::OpenXlsxBookBytes(std::string(reinterpret_cast<const char*>(data), size));
        for (int sheet = 1; sheet <= book->sheetCount() && sheet <= 3; ++sheet) {
            kx::TImportSourceTable table = kx::ReadSheetTable(*book, sheet);
            for (const kx::TImportRow& row : table.rows)
                if (row.size() != table.rows[0].size()) std::abort();
        }
    } catch (const kx::EImportSourceError&) {
    } catch (const kx::EXmlError&) {
    }
    return 0;
}
