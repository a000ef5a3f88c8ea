// Where the timeline's cells and bars lie: cell times and resources, item
// rectangles in lanes of a row on screen and on paper, hit parts.
#include <algorithm>
#include <cmath>

#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

// Both times are -1 for a cell that does not exist and for the all-day row. Columns have equal
// spans: at half a day each, column 3 runs from startTime_ + 1.5 to startTime_ + 2.
void TSPTimelinePlanner::GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const {
    start = end = -1;
    if (!IsValidCell(col, row) || row < 0) return;
    start = startTime_ + ColumnSpan() * col;
    end = start + ColumnSpan();
}

const TSPPlannerResource* TSPTimelinePlanner::GetCellResource(int col, int row) const {
    if (GroupBy() != grResource || Resources().Count() == 0 || !IsValidCell(col, row) || row < 0) return nullptr;
    // Rows stand for the resources in list order, and a row past the last resource has none.
    return row < Resources().Count() ? &Resources().Items(row) : nullptr;
}

const TSPDisplayItem* TSPTimelinePlanner::FindDisplayItem(const TSPPlanItem* item, int col, int row) const {
    if (!IsValidCell(col, row) || row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    return rows_[row]->Find(item);
}

// before and after speak of time, not of sides: the item runs on past the first or last column,
// where its bar is cut.
QRect TSPTimelinePlanner::DisplayRect(const TSPDisplayItem& d, int row, bool& before, bool& after) const {
    before = after = false;
    if (row < 0 || row >= RowCount() || ColumnCount() == 0) return {};
    int first = d.FirstSlot, last = d.LastSlot;
    if (first < 0) {
        before = true;
        first = 0;
    }
    if (last >= colCount_) {
        after = true;
        last = colCount_ - 1;
    }
    // Items wholly outside end up here: with 10 columns, slots 12 to 14 were cut to 12 to 9, and
    // -5 to -2 to 0 to -2.
    if (first >= ColumnCount() || last < 0) return {};
    const int t = CellsRect.top() + RowTops(row) - RowTops(TopRow()), h = RowHeights(row);
    int left = Columns(first).Left, right = Columns(last).Right - 1;
    // Right to left, the first column lies furthest right, so the columns trade places and the
    // free pixel moves to the left.
    if (isRightToLeft()) {
        right = Columns(first).Right;
        left = Columns(last).Left + 1;
    }
    int top = t + 2, bottom = t + h - 3;
    if (d.LaneCount > 1) {
        // Lanes share the row but keep room for a line of text. With h = 60, three lanes and a
        // text height of 12, a lane gets (60 - 6 - 4) / 3 = 16; lane 1, spanning itself alone,
        // then has top t + 20 and bottom t + 37.
        const int laneHeight = std::max((h - 2 * d.LaneCount - 4) / d.LaneCount, TextHeight() + 4);
        top = t + d.Lane * (laneHeight + 2) + 2;
        bottom = top + laneHeight * std::max(1, d.SpanEnd - d.Lane) + 1;
    }
    // QRect's corner points are inclusive, while right and bottom lie one past the bar.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Unlike DisplayRect this has no test for items wholly outside the columns, so it must be given
// items that touch them.
QRect TSPTimelinePlanner::PrintRect(const TSPDisplayItem& d, int row, bool& before, bool& after) const {
    const TPrintLayout& l = print_;
    int first = d.FirstSlot, last = d.LastSlot;
    before = first < 0;
    after = last >= colCount_;
    first = std::max(first, 0);
    last = std::min(last, colCount_ - 1);
    const int w = l.ColWidth, x0 = l.Cells.left(), x1 = l.Cells.right() + 1, m = l.Gap;
    const int half = (l.LineWidth + 1) / 2;
    int left = first * w + x0, right = (last + 1) * w + x0;
    if (isRightToLeft()) {
        right = x1 - first * w;
        left = x1 - (last + 1) * w;
    }
    // Keeps the bar off the grid lines: with LineWidth 3, half is 2, and 200 to 300 becomes 202 to
    // 295.
    left += half;
    right -= half + l.LineWidth;
    const int rowTop = l.Cells.top() + row * l.RowHeight;
    int top = rowTop + 2 * m, bottom = rowTop + l.RowHeight - 2 * m - half;
    if (d.LaneCount > 1) {
        // A gap of 2 * m goes before each lane. With RowHeight 100, m = 2 and two lanes,
        // laneHeight is (100 - 8 - 8) / 2 = 42 if the text fits, and the tops lie 4 and 50 below
        // rowTop.
        const int laneHeight = std::max((l.RowHeight - 4 * m - 2 * m * d.LaneCount) / d.LaneCount, 4 * m + l.TextHeight);
        top = rowTop + laneHeight * d.Lane + 2 * m * (d.Lane + 1);
        bottom = top + laneHeight * std::max(1, d.SpanEnd - d.Lane) + half;
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TSPTimelinePlanner::GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                                      bool& extendsAfter) const {
    extendsBefore = extendsAfter = false;
    const TSPDisplayItem* d = FindDisplayItem(item, col, row);
    return d ? DisplayRect(*d, row, extendsBefore, extendsAfter) : QRect();
}

TSPPlanItem* TSPTimelinePlanner::ItemAt(int x, int y) const {
    // The row starts at -2 because -1 is a real row, the all-day one.
    int col = -1, row = -2;
    CellAt(x, y, col, row);
    if (!IsValidCell(col, row) || row < 0 || row >= static_cast<int>(rows_.size())) return nullptr;
    const TSPDisplayItems& list = *rows_[row];
    for (int i = 0; i < list.Count(); ++i) {
        bool before = false, after = false;
        // Tests the bar, not the cell, since lanes share a cell; the first match in list order
        // wins.
        if (DisplayRect(*list.Items(i), row, before, after).contains(x, y)) return list.Items(i)->Item();
    }
    return nullptr;
}

int TSPTimelinePlanner::ItemHitPart(const TSPPlanItem* item, const QPoint& p) const {
    int col = -1, row = -2;
    CellAt(p.x(), p.y(), col, row);
    bool before = false, after = false;
    const QRect r = GetItemRect(item, col, row, before, after);
    if (!item || r.isEmpty() || !r.contains(p)) return ipNone;
    const bool rtl = isRightToLeft();
    // A cut side is not the item's real end, so it is not reported as an edge and counts as grip
    // or body.
    const bool leftCut = rtl ? after : before, rightCut = rtl ? before : after;
    // Edges come before the grip, so uncut top corners count as edges. For a bar from 100 to 199
    // they are 100 to 102 and 197 to 199.
    if (p.x() < r.left() + 3 && !leftCut) return ipLeftEdge;
    if (p.x() > r.right() - 3 && !rightCut) return ipRightEdge;
    if (p.y() < r.top() + 5) return ipMoveGrip;
    return ipBody;
}

QRect TSPTimelinePlanner::GetEditRect(const TSPPlanItem* item, int col, int row) const {
    bool before = false, after = false;
    QRect r = GetItemRect(item, col, row, before, after);
    if (r.isEmpty()) return r;
    // Leaves free the 5 pixels that ItemHitPart reports as the grip.
    r.setTop(r.top() + 5);
    return r.adjusted(2, 2, -2, -2);
}

int TSPTimelinePlanner::MaxLanes() const {
    // Starting from 1 gives at least one lane even without rows.
    int lanes = 1;
    for (const auto& l : rows_) lanes = std::max(lanes, l->MaxLaneCount());
    return lanes;
}

}  // namespace kx
