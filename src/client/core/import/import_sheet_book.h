#pragma once
// Spreadsheet sources of the universal import: a workbook read from its file
// (xls through freexl, xlsx as its zip of XML parts), one sheet at a time as
// a grid of cell texts, and the sheet's rows taken into the source table the
// way the import probes a sheet (four empty cells end a row's columns, four
// empty rows end the sheet).
#include <filesystem>
#include <memory>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/import/import_table.h"

namespace kx {

// Cell texts by row and column, from 1; an empty text outside. Only
// non-empty cells take memory, so a far-away cell costs nothing.
struct TSheetGrid {
    std::unordered_map<uint64_t, std::string> cells;
    const std::string& at(int row, int column) const;
    void set(int row, int column, std::string text);
};

class TSheetBook {
public:
    virtual ~TSheetBook() = default;
    virtual int sheetCount() const = 0;
    // index from 0, below sheetCount().
    virtual TSheetGrid readSheet(int index) = 0;
};

// Raise EImportSourceError when the file is no workbook of that kind.
std::unique_ptr<TSheetBook> OpenXlsBook(const std::filesystem::path& file);
std::unique_ptr<TSheetBook> OpenXlsxBook(const std::filesystem::path& file);
// The same from the file's bytes.
std::unique_ptr<TSheetBook> OpenXlsxBookBytes(std::string bytes);

// sheetNumber from 1; a number outside the book gives an empty table. Row 0
// holds no names.
TImportSourceTable ReadSheetTable(TSheetBook& book, int sheetNumber);

// A number cell as its shortest text with "." (3, 2.5, 1e+21).
std::string SheetNumberText(double value);
// A date serial (days since 1899-12-30) as "yyyy-mm-dd hh:nn:ss".
std::string SheetDateText(double serial);

}  // namespace kx
