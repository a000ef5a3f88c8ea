// Cell selection, keyboard moves and the time range of the selection.
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

#include "common/ui/planners/sp_base_planner.h"

namespace kx {

// Numbers the cells in one sequence, so that a selection is a run between two ends and not a
// rectangle, and moves that run by keys. With SelectionMode 1 and 48 rows, column 0 ends at 47 and
// column 1 starts at 48 with its all-day row. A key passes from keyPressEvent through
// MoveSelection to StepCell, and SelectCells stores the run from the anchor to the new cell.
// GetSelectionRange turns the stored run into times, and SelectTimeRange finds the run for given
// times.
int TSPBasePlanner::LinearIndex(int col, int row) const {
    return SelectionMode == 1 ? col * (RowCount() + 1) + row : row * ColumnCount() + col;
}

void TSPBasePlanner::SelectCells(TSPCellRange range) {
    // Column-major order counts the all-day row (-1) before row 0.
    if (LinearIndex(range.LastCol, range.LastRow) < LinearIndex(range.FirstCol, range.FirstRow)) {
        // Column and row are swapped together, so FirstRow may exceed LastRow. With 48 rows, a run
        // from column 2, row 5 (103) back to column 1, row 40 (89) is stored starting at column 1,
        // row 40.
        std::swap(range.FirstCol, range.LastCol);
        std::swap(range.FirstRow, range.LastRow);
    }
    if (range == selection_) return;
    selection_ = range;
    InvalidateCells();
}

bool TSPBasePlanner::IsCellSelected(int col, int row) const {
    const int i = LinearIndex(col, row);
    return LinearIndex(selection_.FirstCol, selection_.FirstRow) <= i &&
           i <= LinearIndex(selection_.LastCol, selection_.LastRow);
}

// Returns false only for a key that is no move. The cell it yields may lie outside the grid, so
// the caller has to check it.
bool TSPBasePlanner::StepCell(int key, int& col, int& row) const {
    const int firstRow = AllDayLines() > 0 ? -1 : 0, lastRow = RowCount() - 1, lastCol = ColumnCount() - 1;
    const int page = std::max(1, VisibleRows() - 1);
    const bool rtl = isRightToLeft();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // Right to left, the arrow keys are mirrored: Right steps to the previous column.
        const int step = (key == Qt::Key_Right) != rtl ? 1 : -1;
        col += step;
        if (SelectionMode == 0 && (col < 0 || col > lastCol)) {
            row += step;
            col = step > 0 ? 0 : lastCol;
        }
    } else if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        row += step;
        // Down from the last row goes on at the top of the next column, in its all-day row if
        // there is one. Beyond the last column the result is left for IsValidCell to judge.
        if (SelectionMode == 1 && (row < firstRow || row > lastRow)) {
            col += step;
            row = step > 0 ? firstRow : lastRow;
        }
    } else if (key == Qt::Key_PageUp) {
        row = std::max(0, row - page);
    } else if (key == Qt::Key_PageDown) {
        row = std::min(lastRow, row + page);
    } else if (key == Qt::Key_Home) {
        col = 0;
        row = 0;
    } else if (key == Qt::Key_End) {
        col = lastCol;
        row = lastRow;
    } else {
        return false;
    }
    return true;
}

void TSPBasePlanner::MoveSelection(int key, bool extend) {
    int col = curCol_, row = curRow_;
    // A refused move returns before the current cell or the anchor changes.
    if (!StepCell(key, col, row) || !IsValidCell(col, row) || (col == curCol_ && row == curRow_)) return;
    curCol_ = col;
    curRow_ = row;
    if (!extend) {
        anchorCol_ = col;
        anchorRow_ = row;
    }
    SelectCells({anchorCol_, anchorRow_, curCol_, curRow_});
    // Scrolls just far enough: with 20 visible rows, moving down to row 30 makes 11 the top row.
    // The all-day row (-1) never scrolls.
    if (row >= 0 && row < TopRow())
        SetTopRow(row);
    else if (row >= 0 && row >= TopRow() + VisibleRows())
        SetTopRow(row - VisibleRows() + 1);
}

bool TSPBasePlanner::GetSelectionRange(std::string& resource, TDateTime& start, TDateTime& end) const {
    if (!CanEdit()) return false;
    // -1 stands for no time: a cell whose times are not filled in fails the test at the end.
    TDateTime s1 = -1, e1 = -1, s2 = -1, e2 = -1;
    GetCellTimes(selection_.FirstCol, selection_.FirstRow, s1, e1);
    GetCellTimes(selection_.LastCol, selection_.LastRow, s2, e2);
    const TSPPlannerResource* r1 = GetCellResource(selection_.FirstCol, selection_.FirstRow);
    const TSPPlannerResource* r2 = GetCellResource(selection_.LastCol, selection_.LastRow);
    start = s1;
    // A run that crosses into another resource counts only with its first cell, since one range
    // belongs to one resource.
    end = r1 == r2 ? e2 : e1;
    resource = r1 ? r1->Name() : std::string();
    return start >= 0 && end >= 0 && start < end;
}

void TSPBasePlanner::SelectTimeRange(const std::string& resource, TDateTime start, TDateTime end) {
    const bool byColumn = SelectionMode == 1;
    const int outer = byColumn ? ColumnCount() : RowCount(), inner = byColumn ? RowCount() : ColumnCount();
    bool found = false;
    TSPCellRange range;
    for (int o = 0; o < outer; ++o)
        for (int i = 0; i < inner; ++i) {
            const int col = byColumn ? o : i, row = byColumn ? i : o;
            if (!IsValidCell(col, row)) continue;
            const TSPPlannerResource* r = GetCellResource(col, row);
            if (!resource.empty() && (!r || r->Name() != resource)) continue;
            TDateTime s = -1, e = -1;
            GetCellTimes(col, row, s, e);
            if (byColumn) e -= 1.0 / 86400;
            // For 9:00 to 9:45 over half-hour cells, the run starts at the 9:00 cell and ends with
            // the 9:30 cell, the first to reach the end. If no cell reaches it, the old selection
            // stays.
            if (!found && (s >= start || e > start)) {
                found = true;
                range = {col, row, col, row};
            }
            if (found && e >= end) {
                range.LastCol = col;
                range.LastRow = row;
                SelectCells(range);
                return;
            }
        }
}

void TSPBasePlanner::ClearItemSelection() {
    if (selectedItems_.empty()) return;
    selectedItems_.clear();
    InvalidateCells();
}

void TSPBasePlanner::SelectItem(TSPPlanItem* item) {
    selectedItems_.clear();
    if (item) selectedItems_.push_back(item);
    InvalidateCells();
}

namespace {

bool IsMoveKey(int key) {
    static const int kMoves[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                                 Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    return std::find(std::begin(kMoves), std::end(kMoves), key) != std::end(kMoves);
}

}  // namespace

// isPrint keeps out keys whose text is a control character, such as Enter or Backspace.
bool TSPBasePlanner::TypesNewItem(const QKeyEvent& event) const {
    const QString text = event.text();
    return !text.isEmpty() && text.at(0).isPrint() && AllowInplaceEdit && selectedItems_.empty();
}

bool TSPBasePlanner::OwnsKey(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Shift is not among these, as it extends the selection and types capitals.
    if (event.modifiers() & commands) return false;
    return event.key() == Qt::Key_Escape || IsMoveKey(event.key()) || TypesNewItem(event);
}

void TSPBasePlanner::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        CancelInplaceEdit();
        CancelResize();
        return;
    }
    if (IsMoveKey(key)) {
        // With no item selected any more, typing after a move creates an item in the cells.
        ClearItemSelection();
        MoveSelection(key, event->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (TypesNewItem(*event)) {
        TypeNewItem(event->text());
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSPBasePlanner::wheelEvent(QWheelEvent* event) {
    if (IsEditing()) return;
    // A usual wheel notch is 120 units and moves one row; turning towards the user is negative and
    // raises TopRow.
    const int notches = event->angleDelta().y() / 120;
    if (notches < 0)
        SetTopRow(TopRow() - notches);
    else if (notches > 0 && TopRow() > 0)
        SetTopRow(TopRow() - notches);
    event->accept();
}

}  // namespace kx
