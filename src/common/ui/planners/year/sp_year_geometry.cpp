// Where the year view's days and items lie: the day of a cell, item bars on
// screen and on paper, the item under a point and its parts.
#include <algorithm>

#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

// A month's days fill a run of columns from FirstColumn on, and the cells on either side are
// blank. With FirstColumn 5 and 30 days, columns 5 to 34 are valid. The row is checked before
// months_ is indexed, and a row with no days has no valid cell.
bool TSPYearPlanner::IsValidCell(int col, int row) const {
    if (!TSPBasePlanner::IsValidCell(col, row) || row < 0 || row >= static_cast<int>(months_.size())) return false;
    const TMonthRow& m = months_[row];
    return col >= m.FirstColumn && col < m.FirstColumn + m.Days;
}

// The end is the start of the next day. With FirstColumn 2, column 5 gives First + 3, the fourth
// of the month. For an invalid cell both times stay -1, which DayText relies on to tell that there
// is no day.
void TSPYearPlanner::GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const {
    start = end = -1;
    if (!IsValidCell(col, row)) return;
    start = months_[row].First + (col - months_[row].FirstColumn);
    end = start + 1;
}

// Slots are days counted from the month's first day and may lie outside the month. The two flags
// must be taken before the slots are clamped: slots -2 to 3 in a month at column 4 set before and
// give columns 4 to 7.
QRect TSPYearPlanner::DisplayRect(const TSPDisplayItem& d, int row, bool& before, bool& after) const {
    const TMonthRow& m = months_[row];
    int first = d.FirstSlot, last = d.LastSlot;
    before = first < 0;
    after = last >= m.Days;
    first = std::max(first, 0) + m.FirstColumn;
    last = std::min(last, m.Days - 1) + m.FirstColumn;
    // This test has to come before Columns() is asked for either end.
    if (first >= ColumnCount() || last >= ColumnCount()) return {};
    const int h = std::max(TextHeight(), ImagesHeight());
    const int texts = DateTextSource() ? dayNumberHeight_ : 0;
    // Bars start below the day number, and one line lower still when a source supplies day texts.
    // Lanes are h + 3 apart and bars h + 2 tall, so one pixel stays free between them: with h 16,
    // lane 2 starts 38 pixels below lane 0 and is 18 tall.
    const int top = CellsRect.top() + RowTops(row) + dayNumberHeight_ + texts + (h + 3) * d.Lane, bottom = top + h + 2;
    int left = Columns(first).Left, right = Columns(last).Right - 1;
    // Right to left, the last day is the leftmost one, so the ends swap. In both directions the
    // bar leaves free the pixel where PaintCells draws the column line.
    if (isRightToLeft()) {
        left = Columns(last).Left + 1;
        right = Columns(first).Right;
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// The counterpart of DisplayRect on paper, where columns and rows have one size each and the
// caller measures the day number. A real end keeps 2 * Gap from the cell's edge, while a cut end
// reaches it. With Gap 2, ColWidth 30 and FirstColumn 3, an uncut item on the first two days spans
// 94 to 146 before the cells' own offset is added.
QRect TSPYearPlanner::PrintRect(const TSPDisplayItem& d, int row, bool& before, bool& after,
                                int dayNumberHeight) const {
    const TPrintLayout& l = print_;
    const TMonthRow& m = months_[row];
    int first = d.FirstSlot, last = d.LastSlot;
    before = first < 0;
    after = last >= m.Days;
    first = std::max(first, 0);
    last = std::min(last, m.Days - 1);
    const int g = l.Gap, w = l.ColWidth, half = l.LineWidth / 2;
    int left = (first + m.FirstColumn) * w + (before ? 0 : 2 * g);
    int right = (last + m.FirstColumn + 1) * w - (after ? 0 : 2 * g);
    if (isRightToLeft()) {
        // QRect::right() is the last pixel inside, hence the + 1. The span is mirrored about that
        // edge: with x1 1000, 100 to 200 becomes 800 to 900.
        const int x1 = l.Cells.right() + 1;
        const int mirroredLeft = x1 - right, mirroredRight = x1 - left;
        left = mirroredLeft;
        right = mirroredRight;
    } else {
        left += l.Cells.left();
        right += l.Cells.left();
    }
    const int texts = DateTextSource() ? dayNumberHeight : 0;
    const int top =
        l.Cells.top() + row * l.RowHeight + dayNumberHeight + texts + 2 * g + (4 * g + l.TextHeight) * d.Lane;
    return QRect(QPoint(left + half, top), QPoint(right - half - 1, top + l.TextHeight + 2 * g - 1));
}

// The column is ignored because an item has at most one bar in a month row. An item that spans
// months has a different rectangle for each row, so callers must pass the row they mean.
QRect TSPYearPlanner::GetItemRect(const TSPPlanItem* item, int, int row, bool& extendsBefore,
                                  bool& extendsAfter) const {
    extendsBefore = extendsAfter = false;
    if (row < 0 || row >= static_cast<int>(months_.size())) return {};
    const TSPDisplayItem* d = months_[row].Items->Find(item);
    return d ? DisplayRect(*d, row, extendsBefore, extendsAfter) : QRect();
}

TSPPlanItem* TSPYearPlanner::ItemAt(int x, int y) const {
    int col = -1, row = -2;
    CellAt(x, y, col, row);
    // This also keeps a row outside the year from indexing months_ below.
    if (!IsValidCell(col, row)) return nullptr;
    const TSPDisplayItems& list = *months_[row].Items;
    for (int i = 0; i < list.Count(); ++i) {
        bool before = false, after = false;
        if (DisplayRect(*list.Items(i), row, before, after).contains(x, y)) return list.Items(i)->Item();
    }
    return nullptr;
}

QRect TSPYearPlanner::GetEditRect(const TSPPlanItem* item, int col, int row) const {
    bool before = false, after = false;
    const QRect r = GetItemRect(item, col, row, before, after);
    return r.isEmpty() ? r : r.adjusted(1, 1, -1, -1);
}

int TSPYearPlanner::ItemHitPart(const TSPPlanItem* item, const QPoint& p) const {
    int col = -1, row = -2;
    CellAt(p.x(), p.y(), col, row);
    bool before = false, after = false;
    const QRect r = GetItemRect(item, col, row, before, after);
    if (r.isEmpty() || !r.contains(p)) return ipNone;
    const bool rtl = isRightToLeft();
    // The flags speak of time, the edges of the screen: right to left, the later end is on the
    // left.
    const bool leftCut = rtl ? after : before, rightCut = rtl ? before : after;
    // The outer three pixels of a bar count as its edge, so a bar from 100 to 150 has edges at 100
    // to 102 and 148 to 150. An end that is cut by the month is not the item's own end and counts
    // as body. On a very narrow bar the left edge wins.
    if (p.x() < r.left() + 3 && !leftCut) return ipLeftEdge;
    if (p.x() > r.right() - 3 && !rightCut) return ipRightEdge;
    return ipBody;
}

}  // namespace kx
