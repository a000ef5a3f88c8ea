// Excel 97-2003 workbooks (BIFF, in an OLE compound file) through freexl.
#include <freexl.h>

#include "client/core/import/import_errors.h"
#include "client/core/import/import_sheet_book.h"

namespace kx {

namespace import_xls {

// freexl's date texts ("yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss", "hh:mm:ss") in
// the one form every date cell takes.
std::string DateCellText(const char* text, unsigned char type) {
    // A date alone gets midnight and a time alone gets day 1899-12-30, so "2024-03-05" becomes
    // "2024-03-05 00:00:00" and "13:30:00" becomes "1899-12-30 13:30:00". A date with a time
    // passes unchanged.
    std::string value = text ? text : "";
    if (type == FREEXL_CELL_DATE) return value + " 00:00:00";
    if (type == FREEXL_CELL_TIME) return "1899-12-30 " + value;
    return value;
}

// Turns a cell into text by its type tag, which says which member of the value union may be read.
// Types without a case, such as an empty cell, give an empty string, and readSheet stores nothing
// for those.
std::string CellText(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT: return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return SheetNumberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT: return cell.value.text_value ? cell.value.text_value : "";
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: return DateCellText(cell.value.text_value, cell.type);
    default: return std::string();
    }
}

// Owns the freexl handle from construction to destruction. Copying is deleted because two objects
// would close the same handle.
class TXlsBook final : public TSheetBook {
public:
    explicit TXlsBook(const std::filesystem::path& file) {
        if (freexl_open(file.c_str(), &handle_) != FREEXL_OK || !handle_) {
            // The destructor does not run when the constructor throws, so a handle left by a
            // failed open is closed here.
            if (handle_) freexl_close(handle_);
            throw EImportSourceError("The file is no Excel workbook: " + file.string());
        }
        unsigned int count = 0;
        if (freexl_get_info(handle_, FREEXL_BIFF_SHEET_COUNT, &count) == FREEXL_OK) sheets_ = int(count);
    }
    ~TXlsBook() override { freexl_close(handle_); }
    TXlsBook(const TXlsBook&) = delete;
    TXlsBook& operator=(const TXlsBook&) = delete;

    int sheetCount() const override { return sheets_; }

    TSheetGrid readSheet(int index) override {
        TSheetGrid grid;
        unsigned int rows = 0;
        unsigned short columns = 0;
        // Selecting comes first, because freexl reads dimensions and cells from the active
        // worksheet.
        if (freexl_select_active_worksheet(handle_, (unsigned short)index) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle_, &rows, &columns) != FREEXL_OK)
            throw EImportSourceError("The worksheet cannot be read.");
        for (unsigned int r = 0; r < rows; ++r)
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                // freexl counts from 0 and the grid from 1, so r = 0, c = 0 lands in row 1, column
                // 1. A cell that cannot be read is left out without ending the sheet.
                if (freexl_get_cell_value(handle_, r, c, &cell) != FREEXL_OK) continue;
                std::string text = CellText(cell);
                if (!text.empty()) grid.set(int(r) + 1, int(c) + 1, std::move(text));
            }
        return grid;
    }

private:
    const void* handle_ = nullptr;
    int sheets_ = 0;
};

}  // namespace import_xls

std::unique_ptr<TSheetBook> OpenXlsBook(const std::filesystem::path& file) {
    return std::make_unique<import_xls::TXlsBook>(file);
}

}  // namespace kx
