#pragma once
// Deleting a row of a string grid goes through DeleteGridRow, so that the
// grid's owner may refuse it: a user form keeps the row and marks it
// deleted, so that the deletion is posted instead of the row vanishing.
#include <functional>

class QTableWidget;

namespace kx {

// True lets the row go; false keeps it (the guard may mark it instead).
using TGridRowDeletionGuard = std::function<bool(QTableWidget& grid, int row)>;

// Sets the grid's guard (an empty one removes it).
void SetGridRowDeletionGuard(QTableWidget* grid, TGridRowDeletionGuard guard);
bool HasGridRowDeletionGuard(const QTableWidget* grid);
// Removes the row unless the guard refuses; true when it was removed.
bool DeleteGridRow(QTableWidget* grid, int row);

}  // namespace kx
