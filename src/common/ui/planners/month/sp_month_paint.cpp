// The month view on screen: day names and resource bands in the header,
// vertical resource captions in the ruler, the day cells with their labels
// and the week rows' items.
#include <QPainter>

#include <cmath>

#include "common/text/date_time.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {

// Paints the month grid on screen in three passes, for the header, the ruler and the cells. Header
// and ruler let the base class paint first and then add their captions over groups of seven
// columns or six rows. The cell pass goes row by row: backgrounds and day labels first, then the
// grid lines, then the entries of that row's week list, so that items lie on top. Column edges are
// used as they are, while row tops count from the top of the cell area.
void TSPMonthPlanner::PaintHeader(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintHeader(p, r);
    if (ColumnCount() == 0) return;
    // Short names are used below 11 character widths per column. With seven columns and a
    // character width of 8, a header of 700 pixels gives 12 and long names, one of 600 gives 10
    // and short ones.
    const bool shortNames = r.width() / (ColumnCount() * CharWidth()) < 11;
    const int line = TextHeight() + 6;
    p.setPen(palette().color(QPalette::ButtonText));
    if (GroupBy() == grResource && Resources().Count() > 0) {
        // The second condition stops at the last whole group, so Columns(g * 7 + 6) stays in range
        // even if the columns do not yet match the resource count.
        for (int g = 0; g < Resources().Count() && (g + 1) * 7 <= ColumnCount(); ++g) {
            // In a right-to-left grid the group's first column is its rightmost one, hence the
            // minimum and maximum over both end columns.
            const int left = std::min(Columns(g * 7).Left, Columns(g * 7 + 6).Left);
            const int right = std::max(Columns(g * 7).Right, Columns(g * 7 + 6).Right);
            const QRect band(QPoint(left, r.top()), QPoint(right - 1, r.top() + line - 1));
            QRect textRect = band.adjusted(2, 0, -2, 0);
            SPDrawLeadingImage(p, textRect, ImageAt(Resources().Items(g).ImageIndex()), isRightToLeft(), 2);
            const std::string caption =
                SPResourceCaption(Resources().Items(g), textRect, false, CharWidth(), TextHeight());
            p.setPen(palette().color(QPalette::ButtonText));
            p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine,
                       QString::fromStdString(caption));
            if (g + 1 < Resources().Count())
                SPEtchedLine(p, isRightToLeft() ? left : right - 2, band.top() + 2, isRightToLeft() ? left : right - 2,
                             band.bottom());
        }
    }
    // Day names take the lowest text line of the header, under any bands. QRect::bottom() is
    // inclusive, hence the + 1: with rows 0 to 39 and a line of 18, the names start at 22.
    const int top = r.bottom() + 1 - line;
    p.setPen(palette().color(QPalette::ButtonText));
    for (int c = 0; c < ColumnCount(); ++c) {
        const QRect cell(QPoint(Columns(c).Left, top), QPoint(Columns(c).Right - 1, r.bottom()));
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, SPDayName(SPQtDayOfPosition(c % 7, WeekStart()), shortNames));
    }
}

void TSPMonthPlanner::PaintRuler(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintRuler(p, r);
    if (r.width() <= 0 || Resources().Count() == 0 || GroupBy() != grDate) return;
    for (int g = 0; g < Resources().Count() && (g + 1) * 6 <= RowCount(); ++g) {
        // Row tops are relative to the cell area, and bottom is exclusive. If row 6 starts at 300
        // and row 11 at 550 with a height of 50, group 1 covers 300 to 599.
        const int top = CellsRect.top() + RowTops(g * 6), bottom = CellsRect.top() + RowTops(g * 6 + 5) + RowHeights(g * 6 + 5);
        const QRect band(QPoint(r.left(), top), QPoint(r.right(), bottom - 1));
        const std::string caption = SPResourceCaption(Resources().Items(g), band, true, CharWidth(), TextHeight());
        p.save();
        // The caption gets the whole band, but only the part inside the ruler is painted. The clip
        // must be undone before the separator and the next group.
        p.setClipRect(band.intersected(r));
        p.setPen(palette().color(QPalette::ButtonText));
        DrawRotatedText(&p, band, isRightToLeft() ? 270 : 90, caption);
        p.restore();
        if (g + 1 < Resources().Count()) SPEtchedLine(p, r.left(), bottom - 2, r.right(), bottom - 2);
    }
}

void TSPMonthPlanner::DrawCellLines(QPainter& p, int col, int top, int bottom) {
    if (col + 1 >= ColumnCount()) return;
    const TSPPlannerColumn& c = Columns(col);
    const bool groupEnd = GroupBy() == grResource && Resources().Count() > 0 && col % 7 == 6;
    // Right is exclusive, so for a right edge of 100 the plain line is at 99 and a group line
    // covers 98 and 99. Right to left, the line starts at the left edge, where the next column
    // adjoins.
    const int x = isRightToLeft() ? c.Left : c.Right - (groupEnd ? 2 : 1);
    p.fillRect(QRect(x, top, groupEnd ? 2 : 1, bottom - top), ToQColor(groupEnd ? SeparatorColor : kSPGray));
}

void TSPMonthPlanner::PaintCells(QPainter& p, const QRect& r) {
    const TColor highlightToday = BlendColors(clHighlight, BackgroundColor());
    // Today has two label colours: the blended highlight when its cell is selected, and that
    // colour blended once more with white when it is not.
    const TColor lightToday = BlendColors(kSPWhite, highlightToday);
    // Cells show a selection only while no item is selected, so the highlight marks either cells
    // or items.
    const bool focusCells = hasFocus() && selectedItems_.empty();
    const bool rtl = isRightToLeft();
    // Now() has the time of day as its fraction. Without floor the comparison with a cell's start
    // day would fail.
    const TDateTime today = std::floor(Now());
    // The first column decides for all cells, so labels have one style across the page. A column
    // of 68 pixels is wide enough, one of 67 is not.
    const bool wideLabels = ColumnCount() > 0 && Columns(0).Right - Columns(0).Left - 4 >= 64;
    for (int row = 0; row < RowCount(); ++row) {
        const int top = r.top() + RowTops(row), bottom = top + RowHeights(row);
        const int g = GroupBy() == grDate ? GroupOfCell(0, row) : 0;
        for (int col = 0; col < ColumnCount(); ++col) {
            const TSPPlannerColumn& c = Columns(col);
            const QRect cell(QPoint(c.Left, top), QPoint(c.Right - 1, bottom - 1));
            const int group = GroupBy() == grDate ? g : GroupOfCell(col, row);
            const TColor color = GroupColor(group);
            TDateTime day = -1, end = -1;
            GetCellTimes(col, row, day, end);
            const bool isToday = day == today;
            const bool lit = focusCells && IsCellSelected(col, row);
            // When DoDrawCell returns true, background and label are skipped, but the grid line is
            // still drawn.
            if (DoDrawCell(p, col, row, cell, lit)) {
                DrawCellLines(p, col, top, bottom);
                continue;
            }
            SPFillCellBackground(p, cell, InShownMonth(col, row), color);
            // In a cell 100 pixels wide the label covers offsets 1 to 97, which leaves the last
            // two pixels for a group line at the right edge.
            QRect label(QPoint(cell.left() + 2 - 1, cell.top() + 1), QSize(cell.width() - 4 + 1, TextHeight()));
            if (lit)
                p.fillRect(label, ToQColor(isToday ? highlightToday : clHighlight));
            else if (isToday)
                p.fillRect(label, ToQColor(lightToday));
            p.setPen(ToQColor(lit ? clHighlightText : clWindowText));
            p.drawText(label.adjusted(1, 0, -1, 0), (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::TextSingleLine,
                       QString::fromStdString(DayLabel(col, row, wideLabels)));
            DrawCellLines(p, col, top, bottom);
        }
        if (row + 1 < RowCount()) {
            const bool groupEnd = GroupBy() == grDate && Resources().Count() > 0 && row % 6 == 5;
            p.fillRect(QRect(r.left(), bottom - (groupEnd ? 2 : 1), r.width(), groupEnd ? 2 : 1),
                       ToQColor(groupEnd ? SeparatorColor : kSPGray));
        }
        for (int cg = 0; cg < (GroupBy() == grResource ? GroupCount() : 1); ++cg) {
            const int col = cg * 7;
            // Lists are stored six per group. Row 8 grouped by date is week 2 of group 1 and reads
            // list 8; so does row 2 for the second group side by side.
            const TSPDisplayItems* list = col < ColumnCount() ? &WeekItems(row % 6 + 6 * (GroupBy() == grDate ? g : cg)) : nullptr;
            if (!list) continue;
            for (int i = 0; i < list->Count(); ++i) {
                const TSPDisplayItem& d = *list->Items(i);
                bool before = false, after = false;
                const QRect ir = DisplayRect(d, col, row, before, after);
                if (ir.isEmpty()) continue;
                // For a row covering 100 to 149, an item ending at 149 is drawn, while one
                // reaching 150 becomes a mark. The loop goes on, since later items may still fit.
                if (ir.bottom() >= bottom) {
                    SPDrawMoreMark(p, QRect(QPoint(ir.left(), top), QPoint(ir.right(), bottom - 1)), rtl);
                    continue;
                }
                if (DoDrawItem(p, d.Item(), ir, r, before, after)) continue;
                const TSPPlanItem* item = d.Item();
                const bool selected = IsItemSelected(item), bar = IsBar(d);
                QColor text = palette().color(QPalette::Text);
                // Selection wins over the item's own colour, and a bar without a colour turns
                // white. A one-line entry with neither keeps the cell background.
                if (selected || bar || item->Color() != clNone) {
                    const TColor fill = selected ? clHighlight : (item->Color() == clNone ? kSPWhite : item->Color());
                    p.fillRect(ir, ToQColor(fill));
                    if (selected) text = ToQColor(clHighlightText);
                    if (bar) {
                        p.setPen(Qt::black);
                        p.setBrush(Qt::NoBrush);
                        // A one-pixel outline extends one pixel beyond the rectangle's width and
                        // height, so it is reduced to stay within the fill.
                        p.drawRect(ir.adjusted(0, 0, -1, -1));
                    }
                }
                if (item == HotItem()) SPDrawGlow(p, ir);
                QString s = QString::fromStdString(item->Text());
                if (!item->AllDay() && ir.width() > 9 * CharWidth()) {
                    const DateTimeParts t = DecodeDateTime(item->StartTime());
                    s = QString::asprintf("%02d:%02d ", t.hour, t.minute) + s;
                }
                QRect tr = ir.adjusted(1, 1, -1, -1);
                SPDrawIcons(p, tr, item->Icons(), Images, StateImages, rtl);
                // Text that is too long is aligned to its reading side instead of centred, so that
                // its beginning stays visible. The time prefix counts towards the width.
                const bool centred = bar && p.fontMetrics().horizontalAdvance(s) <= tr.width();
                p.setPen(text);
                p.drawText(tr, (centred ? Qt::AlignHCenter : (rtl ? Qt::AlignRight : Qt::AlignLeft)) | Qt::AlignVCenter |
                                   Qt::TextSingleLine,
                           s);
            }
        }
    }
}

}  // namespace kx
