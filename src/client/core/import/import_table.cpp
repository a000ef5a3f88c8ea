/*
 * Keeps the source table rectangular and names its columns; padTo only ever widens, and both the
 * lookup and the header step work on row 0, which padTo creates when missing.
 */
#include "client/core/import/import_table.h"

#include <algorithm>

#include "common/text/str_utils.h"

namespace kx {

void TImportSourceTable::padTo(int columns) {
    if (rows.empty()) rows.emplace_back();
    for (TImportRow& row : rows)
        if (int(row.size()) < columns) row.resize(size_t(columns));
    if (int(blob.size()) < columns) blob.resize(size_t(columns), 0);
}

int TImportSourceTable::FindTableColumn(std::string_view name) const {
    if (rows.empty()) return -1;
    auto it = std::find(rows[0].begin(), rows[0].end(), name);
    return it == rows[0].end() ? -1 : int(it - rows[0].begin());
}

void TImportSourceTable::applyHeaderRow(int headerRow) {
    if (headerRow < 1 || headerRow > dataRowCount()) return;
    // The header row stays among the data rows; only its trimmed texts are copied.
    const TImportRow& names = rows[size_t(headerRow)];
    for (size_t c = 0; c < rows[0].size(); ++c) rows[0][c] = c < names.size() ? TrimWhiteSpace(names[c]) : std::string();
}

}  // namespace kx
