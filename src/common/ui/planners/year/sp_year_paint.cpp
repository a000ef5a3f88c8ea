// The year view on screen and on paper: the year in the corner, month names
// in the ruler, the day cells with their numbers and the months' bars.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

// The base class paints first, so the text lies on top of its background.
void TSPYearPlanner::PaintCorner(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintCorner(p, r);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, CornerText());
}

void TSPYearPlanner::PaintRuler(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintRuler(p, r);
    for (int row = 0; row < RowCount(); ++row) {
        // Bands use the same RowTops and RowHeights as PaintCells, which keeps each name beside
        // its days.
        const QRect band(r.left(), r.top() + RowTops(row), r.width(), RowHeights(row));
        p.setPen(palette().color(QPalette::ButtonText));
        // MonthLabel parts its two lines with a carriage return and line feed. Only the line feed
        // is kept for drawText.
        p.drawText(band, Qt::AlignCenter, QString(MonthLabel(row)).replace("\r\n", "\n"));
        if (row + 1 < RowCount()) SPEtchedLine(p, r.left(), band.bottom() - 1, r.right(), band.bottom() - 1);
    }
}

// Each row is painted in three passes: cell backgrounds with their grid lines, then the item bars,
// then day numbers and day texts. The texts come last so that no bar covers them; a day text that
// wraps can reach down into the lanes.
void TSPYearPlanner::PaintCells(QPainter& p, const QRect& r) {
    // Selected cells are highlighted only while the planner has the focus and no item is selected.
    const bool focusCells = hasFocus() && selectedItems_.empty();
    // The time of day is cut off, because the comparison below is with the start of a day.
    const TDateTime today = std::floor(Now());
    const TColor todayColor = BlendColors(kSPWhite, BlendColors(clHighlight, BackgroundColor()));
    const bool rtl = isRightToLeft();
    for (int row = 0; row < RowCount(); ++row) {
        const int top = r.top() + RowTops(row), bottom = top + RowHeights(row);
        // Remembers the cells that DoDrawCell took over, so that the last pass leaves out their
        // number and text too.
        std::vector<bool> hostDrawn(ColumnCount(), false);
        for (int col = 0; col < ColumnCount(); ++col) {
            const TSPPlannerColumn& c = Columns(col);
            const QRect cell(QPoint(c.Left, top), QPoint(c.Right - 1, bottom - 1));
            // A blank cell is never lit, even when the selected range covers it.
            const bool valid = IsValidCell(col, row), lit = valid && focusCells && IsCellSelected(col, row);
            hostDrawn[col] = DoDrawCell(p, col, row, cell, lit);
            // Nothing more is filled here, but the grid lines below are still drawn over the
            // host's cell.
            if (hostDrawn[col]) {
            } else if (!valid) {
                // Blank cells take the window colour, except in columns with a colour of their
                // own, which stay distinct through the whole year.
                if (c.BackColor == clNone)
                    p.fillRect(cell, palette().color(QPalette::Window));
                else
                    SPFillCellBackground(p, cell, false, SystemColor(21));
            } else {
                TDateTime day = -1, end = -1;
                GetCellTimes(col, row, day, end);
                // Selection goes before today, so a selected today shows the highlight.
                if (lit)
                    p.fillRect(cell, ToQColor(clHighlight));
                else if (day == today)
                    p.fillRect(cell, ToQColor(todayColor));
                else
                    SPFillCellBackground(p, cell, c.BackColor == clNone, BackgroundColor());
            }
            if (row + 1 < RowCount()) SPFillRowLine(p, QRect(cell.left(), cell.bottom(), cell.width(), 1), true, kSPGray);
            // The line belongs on the side of the next column, which is the left one right to
            // left. The last column and the last row get no line.
            if (col + 1 < ColumnCount())
                SPFillRowLine(p, QRect(rtl ? cell.left() : cell.right(), cell.top(), 1, cell.height()), true, kSPGray);
        }
        const TSPDisplayItems& list = MonthItems(row);
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            bool before = false, after = false;
            const QRect ir = DisplayRect(d, row, before, after);
            if (ir.isEmpty()) continue;
            // A bar that passes the row's last pixel is replaced by a mark. With top 100 and
            // height 60, bottom is 160: a bar ending at 159 is drawn, one ending at 160 is not.
            if (ir.bottom() >= bottom) {
                SPDrawMoreMark(p, QRect(QPoint(ir.left(), top), QPoint(ir.right(), bottom - 1)), rtl);
                continue;
            }
            // A host that draws the item itself replaces everything below for this bar.
            if (DoDrawItem(p, d.Item(), ir, r, before, after)) continue;
            const TSPPlanItem* item = d.Item();
            const bool selected = IsItemSelected(item);
            // The order matters from here on: the fill would cover border, glow, icons and text if
            // it came later. An item without a colour fades from white to white.
            SPFillGradient(p, ir, false, kSPWhite, item->Color() == clNone ? kSPWhite : item->Color());
            SPDrawItemBorder(p, ir, after, before, selected, rtl);
            if (item == HotItem()) SPDrawGlow(p, selected ? ir.adjusted(0, 2, 0, -2) : ir);
            QRect text = ir.adjusted(1, 1, -1, -1);
            SPDrawIcons(p, text, item->Icons(), Images, StateImages, rtl);
            p.setPen(palette().color(QPalette::Text));
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(item->Text()));
        }
        // This must be the font that UpdateDayNumberHeight measured, or the numbers would not fit
        // the height the bars leave for them.
        p.setFont(DayNumberFont(font()));
        for (int col = months_[row].FirstColumn; col < months_[row].FirstColumn + months_[row].Days; ++col) {
            if (hostDrawn[col]) continue;
            const TSPPlannerColumn& c = Columns(col);
            const bool lit = focusCells && IsCellSelected(col, row);
            p.setPen(ToQColor(lit ? clHighlightText : clWindowText));
            // The first valid column shows 1: with FirstColumn 3, column 3 gives 1 and column 10
            // gives 8.
            p.drawText(QRect(c.Left + 1, top, c.Right - c.Left - 2, dayNumberHeight_), Qt::AlignLeft | Qt::TextSingleLine,
                       QString::number(col - months_[row].FirstColumn + 1));
            const QString dayText = DayText(col, row);
            if (!dayText.isEmpty())
                p.drawText(QRect(QPoint(c.Left + 1, top + dayNumberHeight_), QPoint(c.Right - 2, bottom - 1)),
                           Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap, dayText);
        }
        // The next row's bars write their text in the painter's current font, so the small number
        // font must not stay set.
        p.setFont(font());
    }
}

// Finds the tallest font that the fullest month allows. More lanes mean a smaller target: with 2
// lanes and a height of 2000 the divisor is 46.76 and the target 42. Starting at 1 lane keeps the
// result bounded for a year without items.
void TSPYearPlanner::FitPrintLayout(QPainter& p, const QRect& r) {
    int lanes = 1;
    for (const TMonthRow& m : months_) lanes = std::max(lanes, m.Items->MaxLaneCount());
    const int target = static_cast<int>(std::trunc(r.height() / (((lanes + 0.7) * 12 + 1) * 1.4)));
    // The test reads PrintFont itself, not a copy, so each call measures the size it has at that
    // moment, in the metrics of the device printed on.
    ShrinkPrintFont(p, r, [&] { return QFontMetrics(PrintFont, p.device()).height() > target; });
}

void TSPYearPlanner::PrintRuler(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintRuler(p, c, page);
    const TPrintLayout& l = print_;
    p.setFont(PrintFont);
    for (int row = 0; row < RowCount(); ++row) {
        // Printed rows share one height, and PrintCells steps by the same RowHeight from the same
        // top, so labels and days line up.
        const QRect band(l.Ruler.left(), l.Cells.top() + row * l.RowHeight, l.Ruler.width(), l.RowHeight);
        p.setPen(ToQColor(c.Text));
        p.drawText(band, Qt::AlignCenter, QString(MonthLabel(row)).replace("\r\n", "\n"));
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        if (row + 1 < RowCount()) p.drawLine(band.left(), band.bottom(), band.right(), band.bottom());
    }
}

// Draws each row's cells first and its bars over them. The selection is not shown on paper, so
// DoDrawCell is told that no cell is lit.
void TSPYearPlanner::PrintCells(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintCells(p, c, page);
    const TPrintLayout& l = print_;
    // Without a positive height no row has room for anything, and the base class has already done
    // its part.
    if (l.RowHeight <= 0) return;
    QFont numbers = PrintFont;
    // Day numbers are set smaller than the items, in whole points and at least 1: a PrintFont of
    // 11 points gives 7. Their measured height goes to PrintRect, so the bars start below the
    // numbers.
    numbers.setPointSizeF(std::max(1.0, std::trunc(0.7 * PrintFont.pointSizeF())));
    const int numberHeight = QFontMetrics(numbers, p.device()).height();
    const bool rtl = isRightToLeft();
    for (int row = 0; row < RowCount(); ++row) {
        const int top = l.Cells.top() + row * l.RowHeight;
        for (int col = 0; col < ColumnCount(); ++col) {
            // Right to left, column 0 lies at the right end: with right() + 1 at 1000 and ColWidth
            // 25 it starts at 975.
            const int x = rtl ? l.Cells.right() + 1 - (col + 1) * l.ColWidth : l.Cells.left() + col * l.ColWidth;
            const QRect cell(x, top, l.ColWidth, l.RowHeight);
            if (DoDrawCell(p, col, row, cell, false)) {
            } else if (IsValidCell(col, row)) {
                SPFillCellBackground(p, cell, Columns(col).BackColor == clNone, BackgroundColor());
                p.setFont(numbers);
                p.setPen(ToQColor(c.Text));
                p.drawText(cell.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           QString::number(col - months_[row].FirstColumn + 1));
                const QString dayText = DayText(col, row);
                if (!dayText.isEmpty())
                    p.drawText(cell.adjusted(l.Gap, l.Gap + numberHeight, -l.Gap, -l.Gap), Qt::AlignRight | Qt::TextWordWrap,
                               dayText);
            } else if (Columns(col).BackColor != clNone) {
                SPFillCellBackground(p, cell, true, kSPGray);
            }
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            // Without this, a brush still set on the painter would make drawRect fill the cell
            // over its number and text.
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell);
        }
        // The cells above may have left the small number font set, and items are written in
        // PrintFont.
        p.setFont(PrintFont);
        const TSPDisplayItems& list = *months_[row].Items;
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            bool before = false, after = false;
            const QRect ir = PrintRect(d, row, before, after, numberHeight);
            // On paper a bar that passes the bottom of its row is left out, with no mark in its
            // place.
            if (ir.bottom() >= top + l.RowHeight) continue;
            if (DoDrawItem(p, d.Item(), ir, l.Cells, before, after)) continue;
            const TSPPlanItem* item = d.Item();
            // Colours are blended with white, so bars print paler than the item's own colour.
            p.fillRect(ir, ToQColor(BlendColors(item->Color() == clNone ? kSPWhite : item->Color(), kSPWhite)));
            // Halving a LineWidth of 1 gives 0, which is raised to 1.
            p.setPen(QPen(ToQColor(0x404040), std::max(1, l.LineWidth / 2)));
            p.drawLine(ir.topLeft(), ir.topRight());
            p.drawLine(ir.bottomLeft(), ir.bottomRight());
            // A side stays open where the item goes on outside this month. As in ItemHitPart, the
            // sides swap when the layout runs right to left.
            const bool leftOpen = rtl ? after : before, rightOpen = rtl ? before : after;
            if (!leftOpen) p.drawLine(ir.topLeft(), ir.bottomLeft());
            if (!rightOpen) p.drawLine(ir.topRight(), ir.bottomRight());
            QRect text = ir.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap);
            SPPrintIcons(p, text, item->Icons(), Images, StateImages,
                         BlendColors(item->Color() == clNone ? kSPWhite : item->Color(), kSPWhite), rtl, l.TextHeight, l.Gap);
            p.setPen(ToQColor(c.Text));
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(item->Text()));
        }
    }
}

}  // namespace kx
