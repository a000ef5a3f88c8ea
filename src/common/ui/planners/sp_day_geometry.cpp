// Where the day view's cells and items lie: cell times and resources, item
// rectangles, the item under a point and its parts.
#include <algorithm>
#include <cmath>

#include "common/ui/planners/sp_day_planner.h"

namespace kx {

// Also checks the column against columnItems_, so a caller that passes this test may index the
// lists directly. LayoutChanged sets the column count before it resizes the lists, and the two can
// differ in between.
bool TSPDayPlanner::IsValidCell(int col, int row) const {
    return TSPBasePlanner::IsValidCell(col, row) && col < static_cast<int>(columnItems_.size());
}

// Both times are -1 for a cell that does not exist. A negative row is the all-day area and gives
// the whole day. Other rows count from the column's origin, which is the first active slot when
// only active time is shown: origin 8:00 with 30-minute slots makes row 3 run from 9:30 to 10:00.
void TSPDayPlanner::GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const {
    start = end = -1;
    if (!IsValidCell(col, row)) return;
    if (row < 0) {
        start = std::trunc(date_) + DayOfColumn(col);
        end = start + 1;
        return;
    }
    start = columnItems_[col]->Origin() + row * SlotLength();
    end = start + SlotLength();
}

const TSPPlannerResource* TSPDayPlanner::GetCellResource(int col, int row) const {
    if (GroupBy() == grNone || Resources().Count() == 0 || col < 0 || row < -1) return nullptr;
    // Grouped by date, the resources repeat within each day: with 3 resources column 4 belongs to
    // resource 1. Grouped by resource, each one owns a run of dayCount_ columns: with 5 days
    // column 7 is also resource 1.
    const int index = GroupBy() == grDate ? col % Resources().Count() : col / dayCount_;
    return index < Resources().Count() ? &Resources().Items(index) : nullptr;
}

const TSPDisplayItem* TSPDayPlanner::FindDisplayItem(const TSPPlanItem* item, int col, int row) const {
    if (col < 0 || col >= static_cast<int>(columnItems_.size())) return nullptr;
    // Timed items are listed per column, all-day items once per group, so any day column of a
    // group finds the same all-day entry.
    if (row >= 0) return columnItems_[col]->Find(item);
    return allDayItems_[GroupOfColumn(col)]->Find(item);
}

// Lanes share the column width less 2 pixels. A column from 0 to 100 with 3 lanes has lanes of 98
// / 3 = 32, so lane 1 covers x 32 to 60. Right to left, lanes are counted from the right edge.
// Rows above TopRow give a top above CellsRect, so the result is not clipped to the visible area.
QRect TSPDayPlanner::TimedRect(const TSPDisplayItem& d, int col, bool& before, bool& after) const {
    const TSPPlannerColumn& c = Columns(col);
    const int usable = c.Right - c.Left - 2;
    const int laneWidth = d.LaneCount > 0 ? usable / d.LaneCount : usable;
    const int width = laneWidth * (d.SpanEnd > d.Lane ? d.SpanEnd - d.Lane : 1);
    int left = c.Left + laneWidth * d.Lane, right = left + width - 3;
    if (isRightToLeft()) {
        right = c.Right - laneWidth * d.Lane;
        left = right - width + 3;
    }
    const int first = std::max(d.FirstSlot, 0), last = std::min(d.LastSlot, RowCount() - 1);
    const int h = RowHeights(0);
    const int top = CellsRect.top() + (first - TopRow()) * h;
    const int bottom = CellsRect.top() + (last - TopRow() + 1) * h - 1;
    // These tell that the item runs on past the first or last row of the column, not that it is
    // scrolled out of sight.
    before = d.FirstSlot < first;
    after = d.LastSlot > last;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// FirstSlot and LastSlot are day indexes here, because LayoutChanged gives the all-day lists a
// slot length of one day. The bar normally spans all its shown days. Grouped by date, the days of
// one resource are not adjacent, so the bar covers only the day of the given column, and is empty
// if the item misses that day.
QRect TSPDayPlanner::AllDayRectOf(const TSPDisplayItem& d, int col, bool& before, bool& after) const {
    int firstDay = 0, lastDay = dayCount_ - 1;
    if (GroupCount() > 1 && GroupBy() == grDate) firstDay = lastDay = DayOfColumn(col);
    before = after = false;
    if (d.LastSlot < firstDay || d.FirstSlot > lastDay) return {};
    before = d.FirstSlot < firstDay;
    after = d.LastSlot > lastDay;
    const int group = GroupOfColumn(col);
    const TSPPlannerColumn& a = Columns(ColumnOf(group, std::max(d.FirstSlot, firstDay)));
    const TSPPlannerColumn& b = Columns(ColumnOf(group, std::min(d.LastSlot, lastDay)));
    const int top = AllDayRect.top() + (TextHeight() + 6) * d.Lane + 2, bottom = top + TextHeight() + 4;
    // Taking the outer edges of both columns works whichever of them lies further left.
    int left = std::min(a.Left, b.Left), right = std::max(a.Right, b.Right);
    const bool rtl = isRightToLeft();
    // Despite their names these stand for the left and right side. A side where the item continues
    // gets no margin, so the bar reaches the column edge there.
    const bool startCut = rtl ? after : before, endCut = rtl ? before : after;
    if (!startCut) left += 2;
    if (!endCut) right -= 3;
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TSPDayPlanner::GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                                 bool& extendsAfter) const {
    extendsBefore = extendsAfter = false;
    const TSPDisplayItem* d = FindDisplayItem(item, col, row);
    if (!d) return {};
    return row >= 0 ? TimedRect(*d, col, extendsBefore, extendsAfter)
                    : AllDayRectOf(*d, col, extendsBefore, extendsAfter);
}

TSPPlanItem* TSPDayPlanner::ItemAt(int x, int y) const {
    int col = -1, row = -2;
    CellAt(x, y, col, row);
    if (!IsValidCell(col, row)) return nullptr;
    const TSPDisplayItems& list = row >= 0 ? *columnItems_[col] : *allDayItems_[GroupOfColumn(col)];
    for (int i = 0; i < list.Count(); ++i) {
        const TSPDisplayItem& d = *list.Items(i);
        bool before = false, after = false;
        if (row >= 0) {
            // For timed items the slot range decides the vertical hit, so only x is compared with
            // the rectangle. All-day bars must contain the point itself. The first match in list
            // order wins.
            if (row < d.FirstSlot || row > d.LastSlot) continue;
            const QRect r = TimedRect(d, col, before, after);
            if (x >= r.left() && x <= r.right()) return d.Item();
        } else if (AllDayRectOf(d, col, before, after).contains(x, y)) {
            return d.Item();
        }
    }
    return nullptr;
}

// An edge can be grabbed only where the item really starts or ends, not where it is cut off. Edges
// are tested before the 6-pixel grip, so the top 4 pixels of the grip count as the top edge. A
// point outside the columns leaves col at -1, for which GetItemRect finds nothing.
int TSPDayPlanner::ItemHitPart(const TSPPlanItem* item, const QPoint& p) const {
    int col = -1, row = -2;
    CellAt(p.x(), p.y(), col, row);
    bool before = false, after = false;
    const QRect r = GetItemRect(item, col, row, before, after);
    if (r.isEmpty() || !r.contains(p)) return ipNone;
    const bool rtl = isRightToLeft();
    if (row < 0) {
        const bool leftCut = rtl ? after : before, rightCut = rtl ? before : after;
        if (p.x() < r.left() + 3 && !leftCut) return ipLeftEdge;
        if (p.x() > r.right() - 3 && !rightCut) return ipRightEdge;
        return ipBody;
    }
    if (p.y() < r.top() + 4 && !before) return ipTopEdge;
    if (p.y() > r.bottom() - 4 && !after) return ipBottomEdge;
    if (rtl ? p.x() > r.right() - 6 : p.x() < r.left() + 6) return ipMoveGrip;
    return ipBody;
}

QRect TSPDayPlanner::GetEditRect(const TSPPlanItem* item, int col, int row) const {
    bool before = false, after = false;
    // Clipped to the visible area first, so the inset below applies to the part that can be seen.
    QRect r = GetItemRect(item, col, row, before, after).intersected(row < 0 ? AllDayRect : CellsRect);
    if (r.isEmpty()) return {};
    r.adjust(2, 2, -2, -2);
    // 5 more pixels on the grip side, together with the inset of 2, keep the editor clear of the 6
    // pixels that ItemHitPart treats as the move grip.
    if (row >= 0) {
        if (isRightToLeft())
            r.setRight(r.right() - 5);
        else
            r.setLeft(r.left() + 5);
    }
    return r;
}

}  // namespace kx
