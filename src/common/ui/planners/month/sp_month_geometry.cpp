// Where the month view's cells and items lie: cell days and resources, item
// rectangles on screen and on paper, the item under a point and its parts.
#include <algorithm>
#include <cmath>

#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_calendar.h"

namespace kx {

// Each group fills 6 week rows and 7 day columns, so the remainders give the place inside the
// group: column 9, row 8 is 2 * 7 + 2 = 16 days after firstShown_. Both times stay -1 for an
// invalid cell or a negative row; otherwise end is exclusive, one day after start.
void TSPMonthPlanner::GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const {
    start = end = -1;
    if (!IsValidCell(col, row) || row < 0) return;
    start = firstShown_ + (row % 6) * 7 + col % 7;
    end = start + 1;
    // The cells after the last day a date holds are no days.
    if (start > SPLastDay()) start = end = -1;
}

const TSPPlannerResource* TSPMonthPlanner::GetCellResource(int col, int row) const {
    if (GroupBy() == grNone || Resources().Count() == 0 || !IsValidCell(col, row) || row < 0) return nullptr;
    // Grouped by date the resources lie one below another, 6 rows each, so row 13 belongs to
    // resource 2; otherwise they lie side by side, 7 columns each, so column 13 belongs to
    // resource 1.
    const int index = GroupBy() == grDate ? row / 6 : col / 7;
    return index < Resources().Count() ? &Resources().Items(index) : nullptr;
}

const TSPDisplayItems* TSPMonthPlanner::ListOfCell(int col, int row) const {
    if (!IsValidCell(col, row) || row < 0) return nullptr;
    // weeks_ holds six lists per group, one per week row: week row 2 of group 1 is at 2 + 6 = 8.
    const size_t index = row % 6 + 6 * GroupOfCell(col, row);
    return index < weeks_.size() ? weeks_[index].get() : nullptr;
}

const TSPDisplayItem* TSPMonthPlanner::FindDisplayItem(const TSPPlanItem* item, int col, int row) const {
    const TSPDisplayItems* list = ListOfCell(col, row);
    return list ? list->Find(item) : nullptr;
}

// Slots are days of the week row; one below 0 or above 6 means that the item runs on into another
// week. The flags must be taken before the clamping: slots -2 to 3 become 0 to 3 with before set.
// Grouped by resource, a cell in column 9 then shifts them to columns 7 to 10.
void TSPMonthPlanner::SlotColumns(const TSPDisplayItem& d, int col, int& first, int& last, bool& before,
                                  bool& after) const {
    first = d.FirstSlot;
    last = d.LastSlot;
    before = first < 0;
    after = last > 6;
    first = std::max(first, 0);
    last = std::min(last, 6);
    if (GroupBy() == grResource && Resources().Count() > 0) {
        first += (col / 7) * 7;
        last += (col / 7) * 7;
    }
}

QRect TSPMonthPlanner::DisplayRect(const TSPDisplayItem& d, int col, int row, bool& before, bool& after) const {
    int first = 0, last = 0;
    SlotColumns(d, col, first, last, before, after);
    if (first >= ColumnCount() || last >= ColumnCount()) return {};
    const int h = std::max(TextHeight(), ImagesHeight());
    // One text height stays free above lane 0. Lanes are h + 3 apart and items h + 2 high, which
    // leaves one pixel between them.
    const int top = CellsRect.top() + RowTops(row) - RowTops(TopRow()) + TextHeight() + (h + 3) * d.Lane;
    const int bottom = top + h + 2;
    int left = 0, right = 0;
    // Right to left, the start of the item is on the right. An end that runs on into another week
    // loses its 3 pixel inset and reaches towards the column's edge.
    if (isRightToLeft()) {
        right = Columns(first).Right - (before ? 0 : 3);
        left = Columns(last).Left + 1 + (after ? 0 : 3);
    } else {
        left = Columns(first).Left + (before ? 0 : 3);
        right = Columns(last).Right - 1 - (after ? 0 : 3);
    }
    // right and bottom are exclusive up to here, while QRect's corners are inclusive, hence the -
    // 1.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TSPMonthPlanner::PrintRect(const TSPDisplayItem& d, int col, int row, bool& before, bool& after) const {
    const TPrintLayout& l = print_;
    int first = 0, last = 0;
    SlotColumns(d, col, first, last, before, after);
    const int g = l.Gap, t = l.TextHeight, w = l.ColWidth;
    // The paper counterpart of DisplayRect, without scrolling: lanes are 4g + t apart and items t
    // + 2g high, so 2g stays between them.
    const int top = l.Cells.top() + row * l.RowHeight + t + (4 * g + t) * d.Lane, bottom = top + t + 2 * g;
    int left = l.Cells.left() + first * w + (before ? 0 : 2 * g);
    int right = l.Cells.left() + (last + 1) * w - (after ? 0 : 2 * g);
    if (isRightToLeft()) {
        // Mirrors the item within the cells area, x1 being one past its right edge. With cells
        // from 0 to 700, an item from 100 to 200 moves to 500 to 600; the old right edge yields
        // the new left one.
        const int x1 = l.Cells.right() + 1;
        const int mirroredLeft = x1 - (right - l.Cells.left()), mirroredRight = x1 - (left - l.Cells.left());
        left = mirroredLeft;
        right = mirroredRight;
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QRect TSPMonthPlanner::GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                                   bool& extendsAfter) const {
    extendsBefore = extendsAfter = false;
    const TSPDisplayItem* d = FindDisplayItem(item, col, row);
    return d ? DisplayRect(*d, col, row, extendsBefore, extendsAfter) : QRect();
}

TSPPlanItem* TSPMonthPlanner::ItemAt(int x, int y) const {
    // Row -2 is one that ListOfCell refuses.
    int col = -1, row = -2;
    CellAt(x, y, col, row);
    const TSPDisplayItems* list = ListOfCell(col, row);
    if (!list) return nullptr;
    // The list covers the whole week, so an item is found from any day it spans. The first
    // rectangle that holds the point wins.
    for (int i = 0; i < list->Count(); ++i) {
        bool before = false, after = false;
        if (DisplayRect(*list->Items(i), col, row, before, after).contains(x, y)) return list->Items(i)->Item();
    }
    return nullptr;
}

bool TSPMonthPlanner::IsTimedOneDay(const TSPPlanItem* item) const {
    // Taking kSPOneMs off the end keeps an item from 22:00 to midnight within its own day.
    return !item->AllDay() && std::floor(item->StartTime()) == std::floor(item->EndTime() - kSPOneMs);
}

bool TSPMonthPlanner::IsBar(const TSPDisplayItem& d) const {
    return d.Item()->AllDay() || d.FirstSlot != d.LastSlot;
}

QRect TSPMonthPlanner::GetEditRect(const TSPPlanItem* item, int col, int row) const {
    bool before = false, after = false;
    QRect r = GetItemRect(item, col, row, before, after);
    const QRect clipped = r.intersected(CellsRect);
    // An item wholly outside the cells area keeps its unclipped rectangle.
    if (!clipped.isEmpty()) r = clipped;
    r.adjust(1, 1, -1, -1);
    // Leaves 6 character widths at the item's starting side, the same strip that ItemHitPart
    // treats as the label. With a character width of 7, items wider than 63 pixels give up 42.
    if (item && !item->AllDay() && r.width() > 9 * CharWidth()) {
        if (isRightToLeft())
            r.setRight(r.right() - 6 * CharWidth());
        else
            r.setLeft(r.left() + 6 * CharWidth());
    }
    return r;
}

int TSPMonthPlanner::ItemHitPart(const TSPPlanItem* item, const QPoint& p) const {
    int col = -1, row = -2;
    CellAt(p.x(), p.y(), col, row);
    if (!item || !IsValidCell(col, row) || row < 0) return ipNone;
    bool before = false, after = false;
    const QRect r = GetItemRect(item, col, row, before, after);
    const int rowTop = CellsRect.top() + RowTops(row) - RowTops(TopRow()), rowBottom = rowTop + RowHeights(row);
    // An item whose lane does not fit wholly into its row cannot be hit. r.bottom() is inclusive
    // and rowBottom exclusive, hence >=.
    if (r.isEmpty() || !r.contains(p) || r.top() < rowTop || r.bottom() >= rowBottom) return ipNone;
    const bool rtl = isRightToLeft();
    // Timed items of one day offer no edges, only the label strip as a grip, and just the body
    // when they are too narrow for a label.
    if (IsTimedOneDay(item)) {
        if (r.width() <= 9 * CharWidth()) return ipBody;
        const bool inLabel = rtl ? p.x() > r.right() - 6 * CharWidth() : p.x() < r.left() + 6 * CharWidth();
        return inLabel ? ipMoveGrip : ipBody;
    }
    // before and after follow time, so they swap sides when the layout runs right to left. A cut
    // side is no edge, since the item's real end lies in another week.
    const bool leftCut = rtl ? after : before, rightCut = rtl ? before : after;
    if (p.x() < r.left() + 3 && !leftCut) return ipLeftEdge;
    if (p.x() > r.right() - 3 && !rightCut) return ipRightEdge;
    return ipBody;
}

int TSPMonthPlanner::MaxLanes() const {
    // Starts at 1, so the result is at least one lane even when no week has items.
    int lanes = 1;
    for (const auto& l : weeks_) lanes = std::max(lanes, l->MaxLaneCount());
    return lanes;
}

}  // namespace kx
