#pragma once
// The universal import's source table: row 0 holds the column names, rows 1
// to N the source records in source order; every cell is UTF-8 text (blob
// cells hold their bytes). One flag per column marks blob columns.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

using TImportRow = std::vector<std::string>;
using TImportTable = std::vector<TImportRow>;
using TDisplayRow = std::vector<uint8_t>;

struct TImportSourceTable {
    TImportTable rows;
    TDisplayRow blob;

    int columnCount() const { return rows.empty() ? 0 : int(rows[0].size()); }
    int dataRowCount() const { return rows.empty() ? 0 : int(rows.size()) - 1; }
    // Whether anything can be imported: at least one data row and one column.
    bool hasData() const { return dataRowCount() > 0 && columnCount() > 0; }
    void clear() {
        rows.clear();
        blob.clear();
    }
    // Every row (row 0 included) padded with empty cells to columns; row 0
    // made when missing; one blob flag per column (new ones 0).
    void padTo(int columns);
    // The index of the first name in row 0 equal to name (case-sensitive); -1.
    int FindTableColumn(std::string_view name) const;
    // Row 0 takes the trimmed cells of data row headerRow when it is between 1
    // and the number of data rows; otherwise row 0 stays.
    void applyHeaderRow(int headerRow);
};

}  // namespace kx
