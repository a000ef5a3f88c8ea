#pragma once
// The mapping of the universal import: the item list rebuilt for the
// current source table, and the check that must pass before a run.
#include <string>

#include "client/core/import/import_column.h"
#include "client/core/import/import_table.h"

namespace kx {

// The source-column items, one per table column at least (new ones empty),
// named after row 0, followed by the constants; both keep their order.
TImportColumns RebuildImportMapping(const TImportColumns& current, const TImportRow& names);

struct TImportReadiness {
    // 0 ready; 1 nothing is imported; 2 an item lacks a value it needs;
    // 3 the from side, 4 the to side cannot be identified; 5 an item maps a
    // column the source lacks.
    int finding = 0;
    std::string label;  // the item's name, or its position and "."
    int rowCount = 0;   // rows to import when ready
};

// dataColumns: the source table's column count; tableRows: its rows with
// row 0. In script mode nothing is checked.
TImportReadiness CheckImportReady(const TImportColumns& items, int rowKind, int dataColumns, bool scriptMode,
                                  int tableRows, int firstRec);

}  // namespace kx
