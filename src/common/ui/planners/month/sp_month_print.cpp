// The month view on paper: the font shrinks until the busiest week's lanes
// fit their rows; day names, resource bands, day numbers and items.
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {

// Prints the month page from the same week lists and day labels as the screen. FitPrintLayout
// first reduces the font to suit the fullest week; header, ruler and cells then place everything
// with PrintFont and the measures in print_. Columns and rows have uniform sizes here, so
// positions are multiplied out instead of being read per column. Ruler and cells call the base
// class before adding their own parts.
void TSPMonthPlanner::FitPrintLayout(QPainter& p, const QRect& r) {
    const int lanes = MaxLanes();
    // Each row needs its lanes plus one line for the day number, with a fifth added for spacing. A
    // height of 1000 with 4 lanes, 6 rows and 1 header line gives 1000 / 37.2, so 26.
    const int target = static_cast<int>(std::trunc(r.height() / (((lanes + 1.0) * RowCount() + HeaderLines()) * 1.2)));
    // Metrics are taken for the painter's device, because the same font has another pixel height
    // on a printer than on the screen.
    ShrinkPrintFont(p, r, [&] { return QFontMetrics(PrintFont, p.device()).height() > target; });
}

void TSPMonthPlanner::PrintHeader(QPainter& p, const TPrintColors& c, int) {
    const TPrintLayout& l = print_;
    p.setFont(PrintFont);
    p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
    p.setBrush(ToQColor(c.Back));
    p.drawRect(l.Header);
    const int zero = QFontMetrics(PrintFont, p.device()).horizontalAdvance('0');
    // Having no columns is tested first and the divisor is kept at 1 or more, so an empty grid
    // cannot divide by zero.
    const bool shortNames = ColumnCount() == 0 || l.Header.width() / std::max(1, zero * ColumnCount()) < 11;
    const int g = l.Gap, t = l.TextHeight;
    const bool bands = GroupBy() == grResource && Resources().Count() > 0;
    // Day names move below the bands, which take one text line and two gaps: a header top of 50, a
    // text height of 20 and a gap of 3 give 76.
    const int lineTop = bands ? l.Header.top() + t + 2 * g : l.Header.top();
    auto colX = [&](int col) {
        // Right to left, column 0 is at the right end. For cells from 0 to 699 and a width of 100
        // it starts at 600, otherwise at 0.
        return isRightToLeft() ? l.Cells.right() + 1 - (col + 1) * l.ColWidth : l.Cells.left() + col * l.ColWidth;
    };
    if (bands)
        for (int r = 0; r < Resources().Count() && (r + 1) * 7 <= ColumnCount(); ++r) {
            const int x = std::min(colX(r * 7), colX(r * 7 + 6));
            const QRect band(x, l.Header.top(), 7 * l.ColWidth, t + 2 * g);
            // Set again for each band, because the caption below switches the pen to the text
            // colour.
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(band);
            p.setPen(ToQColor(c.Text));
            p.drawText(band.adjusted(g, g, -g, -g), Qt::AlignCenter | Qt::TextSingleLine,
                       QString::fromStdString(Resources().Items(r).Name()));
        }
    p.setPen(ToQColor(c.Text));
    for (int col = 0; col < ColumnCount(); ++col) {
        const QRect cell(colX(col), lineTop + g, l.ColWidth, l.Header.bottom() + 1 - lineTop - 2 * g);
        p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, SPDayName(SPQtDayOfPosition(col % 7, WeekStart()), shortNames));
    }
}

void TSPMonthPlanner::PrintRuler(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintRuler(p, c, page);
    if (GroupBy() != grDate || Resources().Count() == 0 || print_.Ruler.isEmpty()) return;
    const TPrintLayout& l = print_;
    for (int r = 0; r < Resources().Count() && (r + 1) * 6 <= RowCount(); ++r) {
        // With rows 80 high, the second resource's band starts 480 below the top of the cells.
        const QRect band(l.Ruler.left(), l.Cells.top() + r * 6 * l.RowHeight, l.Ruler.width(), 6 * l.RowHeight);
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(band);
        p.setPen(ToQColor(c.Text));
        DrawRotatedText(&p, band, isRightToLeft() ? 270 : 90, Resources().Items(r).Name());
    }
}

void TSPMonthPlanner::PrintCells(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintCells(p, c, page);
    const TPrintLayout& l = print_;
    // Also protects the division by the row height further down.
    if (l.RowHeight <= 0) return;
    const bool rtl = isRightToLeft();
    p.setFont(PrintFont);
    // Only whole rows that fit are printed: a cell area 500 high with rows of 80 takes 6.
    const int rows = std::min(RowCount(), l.Cells.height() / l.RowHeight);
    // Labels name their month where they would on a screen of this width.
    const int dpi = p.device() ? p.device()->logicalDpiX() : 96;
    // Converts device pixels to 96 per inch before comparing. At 600 dpi a column of 402 gives 400
    // * 96 / 600 = 64, just wide enough.
    const bool wide = (l.ColWidth - 2) * 96 / std::max(1, dpi) >= 64;
    for (int row = 0; row < rows; ++row) {
        const int top = l.Cells.top() + row * l.RowHeight;
        for (int col = 0; col < ColumnCount(); ++col) {
            const int x = rtl ? l.Cells.right() + 1 - (col + 1) * l.ColWidth : l.Cells.left() + col * l.ColWidth;
            const QRect cell(x, top, l.ColWidth, l.RowHeight);
            const int group = GroupOfCell(col, row);
            // Unlike on screen, a cell drawn by DoDrawCell gets no frame here either. Paper shows
            // no selection, hence the false.
            if (DoDrawCell(p, col, row, cell, false)) continue;
            const TColor color = GroupColor(group);
            SPFillCellBackground(p, cell, InShownMonth(col, row), color);
            p.setPen(ToQColor(c.Text));
            p.drawText(QRect(cell.left() + 1, cell.top() + 1, cell.width() - 2, l.TextHeight),
                       (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::TextSingleLine,
                       QString::fromStdString(DayLabel(col, row, wide)));
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            p.setBrush(Qt::NoBrush);
            // The frame comes after the background, which would otherwise cover its inner half.
            p.drawRect(cell);
        }
        const int groups = GroupBy() == grResource ? GroupCount() : 1;
        for (int cg = 0; cg < groups; ++cg) {
            const int col = cg * 7;
            // The same index as on screen: six lists per group, with the group taken from the row
            // when grouped by date and from cg when side by side.
            const size_t index = row % 6 + 6 * (GroupBy() == grDate ? GroupOfCell(0, row) : cg);
            if (index >= weeks_.size()) continue;
            const TSPDisplayItems& list = *weeks_[index];
            for (int i = 0; i < list.Count(); ++i) {
                const TSPDisplayItem& d = *list.Items(i);
                bool before = false, after = false;
                const QRect ir = PrintRect(d, col, row, before, after);
                // An item that reaches past its row is left out without a mark. For a row starting
                // at 100 and 80 high, a bottom of 179 is still printed and 180 is not.
                if (ir.bottom() >= top + l.RowHeight) continue;
                if (DoDrawItem(p, d.Item(), ir, l.Cells, before, after)) continue;
                const TSPPlanItem* item = d.Item();
                const bool bar = IsBar(d);
                // Only bars and coloured items are filled; other entries keep the cell background.
                // Selection plays no part on paper.
                if (bar || item->Color() != clNone) {
                    p.fillRect(ir, ToQColor(item->Color() == clNone ? kSPWhite : item->Color()));
                    if (bar) {
                        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
                        p.setBrush(Qt::NoBrush);
                        p.drawRect(ir);
                    }
                }
                QRect tr = ir.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap);
                SPPrintIcons(p, tr, item->Icons(), Images, StateImages,
                             item->Color() == clNone ? kSPWhite : item->Color(), rtl, l.TextHeight, l.Gap);
                QString s = QString::fromStdString(item->Text());
                // The start time is added only if the text area is wider than a time plus two more
                // digits, so a narrow entry keeps its room for the text.
                if (!item->AllDay() && p.fontMetrics().horizontalAdvance("00:00 00") < tr.width()) {
                    const DateTimeParts t = DecodeDateTime(item->StartTime());
                    s = QString::asprintf("%02d:%02d ", t.hour, t.minute) + s;
                }
                // The text may wrap, so it is centred only when it fits on one line.
                const bool centred = bar && p.fontMetrics().horizontalAdvance(s) <= tr.width();
                p.setPen(ToQColor(c.Text));
                p.drawText(tr, (centred ? Qt::AlignHCenter : (rtl ? Qt::AlignRight : Qt::AlignLeft)) | Qt::AlignVCenter |
                                   Qt::TextWordWrap,
                           s);
            }
        }
    }
}

}  // namespace kx
