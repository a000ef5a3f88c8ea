// The day view on paper: the font shrinks until the page holds the view,
// the rows of each page with their items.
#include <QPainter>

#include <algorithm>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {

// The test reads print_ at each call, so it judges the layout as it stands at that moment. A
// layout fails while its footer ends below the page or its rows have no height; the second check
// matters because the row methods here divide by RowHeight or give up on it.
void TSPDayPlanner::FitPrintLayout(QPainter& p, const QRect& r) {
    ShrinkPrintFont(p, r, [&] { return print_.Footer.bottom() > r.bottom() || print_.RowHeight <= 0; });
}

// Pages count from 1 and hold whole rows only. With cells 700 high and rows of 30, a page takes 23
// rows: page 2 shows rows 23 to 45, and with 48 rows in all page 3 shows 46 and 47. At least one
// row per page is assumed, even when a row is higher than the cells.
void TSPDayPlanner::PageRows(int page, int& first, int& last) const {
    const TPrintLayout& l = print_;
    const int perPage = l.RowHeight > 0 ? std::max(1, l.Cells.height() / l.RowHeight) : 1;
    first = (page - 1) * perPage;
    // A page past the end gets last < first, so the row loops of the callers simply do not run.
    last = std::min(RowCount(), first + perPage) - 1;
}

void TSPDayPlanner::PrintRuler(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintRuler(p, c, page);
    const TPrintLayout& l = print_;
    if (l.RowHeight <= 0 || l.Ruler.isEmpty()) return;
    int first = 0, last = 0;
    PageRows(page, first, last);
    const int zero = QFontMetrics(PrintFont, p.device()).horizontalAdvance('0');
    const int box = (timeScale_ == ts1Hour ? 7 : 4) * zero, mps = MinutesPerSlot();
    // Rows count from the first one shown, while the clock needs slots of the whole day. With only
    // the active time shown, 30 minutes per slot and FirstActiveSlot 16, row 0 is minute 480,
    // labelled 08:00.
    const int shift = ShowActiveTimeOnly() ? FirstActiveSlot() : 0;
    p.setFont(PrintFont);
    for (int row = first; row <= last; ++row) {
        const int top = l.Cells.top() + (row - first) * l.RowHeight;
        p.setPen(ToQColor(c.Text));
        // Paper has no big hour numbers: the first row of a page and of each
        // hour carries its hour in the label.
        const int minutes = (row + shift) * mps;
        // Only the 24-hour clock gets these full labels; a 12-hour clock keeps the text of
        // RulerText on every row.
        const bool named = (row == first || minutes % 60 == 0) && ClockHours() == 24;
        // A label such as 08:00 has five characters and would not fit the usual box of four
        // digits, so it gets seven.
        const int width = named ? 7 * zero : box;
        const QRect text(l.Ruler.right() + 1 - width, top + l.LineWidth, width - l.Gap, l.RowHeight - 2 * l.LineWidth);
        // RulerText takes the plain row, without shift; only the minutes computed here include it.
        const QString label = named && timeScale_ != ts1Hour
                                  ? QString::asprintf("%.2d:%.2d", minutes / 60, minutes % 60)
                                  : RulerText(row);
        p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, label);
        // The tick lies on the lower edge of the row, so the following slot decides its length: at
        // 30 minutes per slot, slot 1 ends at minute 60 and gets the long hour tick.
        const bool hourNext = ((row + shift + 1) * mps) % 60 == 0;
        const int tick = timeScale_ == ts1Hour ? 8 * zero : (hourNext ? l.Ruler.width() - zero : 4 * zero);
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        const int y = top + l.RowHeight;
        p.drawLine(l.Ruler.right() - tick, y, l.Ruler.right(), y);
    }
}

void TSPDayPlanner::PrintAllDayArea(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintAllDayArea(p, c, page);
    const TPrintLayout& l = print_;
    if (page != 1 || l.AllDay.isEmpty()) return;
    p.setFont(PrintFont);
    for (int g = 0; g < static_cast<int>(allDayItems_.size()); ++g) {
        const TSPDisplayItems& list = *allDayItems_[g];
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            // An item may begin before the first day or end after the last one. With five days
            // shown, days -1 to 2 become 0 to 2, and an item wholly outside ends up with last <
            // first.
            const int first = std::max(d.FirstSlot, 0), last = std::min(d.LastSlot, DayCount() - 1);
            if (last < first) continue;
            // The box runs from the smaller to the greater column, whichever of the two days
            // ColumnOf puts further left.
            const int a = ColumnOf(g, first), b = ColumnOf(g, last);
            const int left = l.AllDay.left() + std::min(a, b) * l.ColWidth + 2 * l.Gap;
            const int right = l.AllDay.left() + (std::max(a, b) + 1) * l.ColWidth - 2 * l.Gap;
            // Lanes lie 4 gaps plus a text line apart, but a box is only 2 gaps higher than its
            // text, which leaves 2 gaps between boxes. With text 12 high and a gap of 1, boxes are
            // 14 high and 16 apart.
            const int top = l.AllDay.top() + 2 * l.Gap + d.Lane * (l.TextHeight + 4 * l.Gap);
            const QRect ir(QPoint(left, top), QPoint(right - 1, top + l.TextHeight + 2 * l.Gap - 1));
            // A lane that would cross the lower edge of the strip is left out whole, not cut.
            if (ir.bottom() > l.AllDay.bottom()) continue;
            const TColor body = d.Item()->Color() == clNone ? kSPWhite : d.Item()->Color();
            p.fillRect(ir, ToQColor(BlendColors(body, kSPWhite)));
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(ir);
            p.setPen(ToQColor(c.Text));
            p.drawText(ir.adjusted(l.Gap, 0, -l.Gap, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromStdString(d.Item()->Text()));
        }
    }
}

void TSPDayPlanner::PrintCells(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintCells(p, c, page);
    const TPrintLayout& l = print_;
    if (l.RowHeight <= 0 || l.Cells.isEmpty()) return;
    int firstRow = 0, lastRow = 0;
    PageRows(page, firstRow, lastRow);
    // A twentieth of an inch, but at least 5 dots: 30 at 600 dpi, while 96 dpi would give 4 and is
    // raised to 5.
    const int bar = std::max(5, (p.device() ? p.device()->logicalDpiX() : 96) / 20);
    const int mps = MinutesPerSlot(), shift = ShowActiveTimeOnly() ? FirstActiveSlot() : 0;
    const int h = l.RowHeight;
    p.setFont(PrintFont);
    for (int col = 0; col < ColumnCount(); ++col) {
        const int x = l.Cells.left() + col * l.ColWidth;
        const TSPPlannerColumn& column = Columns(col);
        const TColor color = column.BackColor == clNone ? BackgroundColor() : column.BackColor;
        // The page's rows, the working ones lighter, and their lines.
        for (int row = firstRow; row <= lastRow; ++row) {
            const int top = l.Cells.top() + (row - firstRow) * h;
            // When only the active time is shown, every row is a working one; FirstActiveSlot then
            // counts slots of the day, not rows, and must not be compared with row.
            const bool working = ShowActiveTimeOnly() ||
                                 (row >= FirstActiveSlot() && row < FirstActiveSlot() + ActiveSlotCount());
            SPFillCellBackground(p, QRect(x + bar, top, l.ColWidth - bar, h), working, color);
            const bool hourLine = ((row + shift + 1) * mps) % 60 == 0;
            SPFillRowLine(p, QRect(x + bar, top + h - l.LineWidth, l.ColWidth - bar, std::max(1, l.LineWidth)),
                          hourLine, color);
        }
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        p.setBrush(Qt::white);
        p.drawRect(QRect(x, l.Cells.top(), bar, l.Cells.height()));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x, l.Cells.top(), l.ColWidth, l.Cells.height()));
        const TSPDisplayItems& list = ColumnItems(col);
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            // Slots are compared with rows directly, without shift, so the column's list has to
            // count its slots from the first row shown.
            if (d.LastSlot < firstRow || d.FirstSlot > lastRow) continue;
            // An item that overlaps nothing has LaneCount 0 and takes the full width as one lane.
            // In a column 200 wide with 3 lanes, a lane is 66 wide, and an item with Lane 1 and
            // SpanEnd 3 starts at 66 and is 132 wide.
            const int lanes = std::max(1, d.LaneCount);
            const int laneWidth = (l.ColWidth - 2) / lanes;
            const int span = d.SpanEnd > d.Lane ? d.SpanEnd - d.Lane : 1;
            const bool before = d.FirstSlot < firstRow, after = d.LastSlot > lastRow;
            // Only the part on this page is drawn: slots 20 to 25 on a page with rows 23 to 45
            // fill the top three rows.
            const int top = l.Cells.top() + (std::max(d.FirstSlot, firstRow) - firstRow) * h;
            const int bottom = l.Cells.top() + (std::min(d.LastSlot, lastRow) - firstRow + 1) * h;
            const QRect ir(x + laneWidth * d.Lane, top, laneWidth * span, bottom - top);
            const TColor body = d.Item()->Color() == clNone ? kSPWhite : d.Item()->Color();
            p.fillRect(ir, ToQColor(BlendColors(body, kSPWhite)));
            // The time bar from the exact start to the exact end.
            QRect timeBar(ir.left(), ir.top(), bar, ir.height());
            p.fillRect(timeBar, Qt::white);
            // An end that lies on this page is trimmed to the exact time, so with rows of 30 a
            // StartFraction of 0.5 moves the top down by 15. An end cut off by the page keeps the
            // full row, which shows that the item goes on.
            if (!before) timeBar.setTop(timeBar.top() + static_cast<int>(h * d.StartFraction));
            if (!after) timeBar.setBottom(timeBar.bottom() - static_cast<int>((1 - d.EndFraction) * h));
            SPFillBar(p, timeBar, d.Item()->BarStyle());
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(timeBar);
            p.drawRect(ir);
            QRect text = ir.adjusted(bar + l.Gap, l.Gap, -l.Gap, -l.Gap);
            // This narrows text by the icons drawn, so it has to run before the text is drawn.
            SPPrintIcons(p, text, d.Item()->Icons(), Images, StateImages, BlendColors(body, kSPWhite), isRightToLeft(),
                         l.TextHeight, l.Gap);
            p.setPen(ToQColor(c.Text));
            p.drawText(text, Qt::TextWordWrap, QString::fromStdString(d.Item()->Text()));
        }
    }
    // The outer frame comes last, as the row backgrounds and items would otherwise cover it.
    p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRect(l.Cells);
}

}  // namespace kx
