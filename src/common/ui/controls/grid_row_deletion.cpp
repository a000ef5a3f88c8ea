/*
 * Stores an optional veto callback in a named child object of the grid and asks it before a row is
 * removed.
 */
#include "common/ui/controls/grid_row_deletion.h"

#include <QTableWidget>

namespace kx {
namespace {

// Lives as a child of its grid, so the guard goes with the grid.
class TGridRowDeletionHolder : public QObject {
public:
    TGridRowDeletionHolder(QTableWidget* grid, TGridRowDeletionGuard guard) : QObject(grid), Guard(std::move(guard)) {
        setObjectName(kName);
    }
    static constexpr const char* kName = "kxGridRowDeletionGuard";
    TGridRowDeletionGuard Guard;
};

TGridRowDeletionHolder* GridDeletionHolderOf(const QTableWidget* grid) {
    // Searching direct children only keeps the guard of a grid nested inside this one from being
    // found.
    QObject* found =
        grid ? grid->findChild<QObject*>(TGridRowDeletionHolder::kName, Qt::FindDirectChildrenOnly) : nullptr;
    return static_cast<TGridRowDeletionHolder*>(found);
}

}  // namespace

void SetGridRowDeletionGuard(QTableWidget* grid, TGridRowDeletionGuard guard) {
    if (!grid) return;
    // The old holder goes first, so a grid has at most one and an empty guard leaves none.
    delete GridDeletionHolderOf(grid);
    if (guard) new TGridRowDeletionHolder(grid, std::move(guard));
}

bool HasGridRowDeletionGuard(const QTableWidget* grid) { return GridDeletionHolderOf(grid) != nullptr; }

bool DeleteGridRow(QTableWidget* grid, int row) {
    if (!grid || row < 0 || row >= grid->rowCount()) return false;
    // The guard runs after the range check, so it gets a valid row; without a guard the row is
    // removed.
    if (TGridRowDeletionHolder* holder = GridDeletionHolderOf(grid); holder && !holder->Guard(*grid, row)) return false;
    grid->removeRow(row);
    return true;
}

}  // namespace kx
