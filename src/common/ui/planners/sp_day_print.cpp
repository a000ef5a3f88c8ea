// The day view on paper: the font shrinks until the page holds the view,
// the rows of each page with their items.
#include <QPainter>

#include <algorithm>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {

void TSPDayPlanner::FitPrintLayout(QPainter& p, const QRect& r) {
    ShrinkPrintFont(p, r, [&] { return print_.Footer.bottom() > r.bottom() || print_.RowHeight <= 0; });
}

void TSPDayPlanner::PrintCells(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintCells(p, c, page);
    const TPrintLayout& l = print_;
    if (l.RowHeight <= 0 || l.Cells.isEmpty()) return;
    const int perPage = std::max(1, l.Cells.height() / l.RowHeight);
    const int firstRow = (page - 1) * perPage, lastRow = std::min(RowCount(), firstRow + perPage) - 1;
    const int bar = std::max(5, (p.device() ? p.device()->logicalDpiX() : 96) / 20);
    p.setFont(PrintFont);
    for (int col = 0; col < ColumnCount(); ++col) {
        const int x = l.Cells.left() + col * l.ColWidth;
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x, l.Cells.top(), l.ColWidth, l.Cells.height()));
        for (int row = firstRow; row <= lastRow; ++row) {
            const int y = l.Cells.top() + (row - firstRow + 1) * l.RowHeight;
            p.drawLine(x + bar, y, x + l.ColWidth, y);
        }
        const TSPDisplayItems& list = ColumnItems(col);
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            if (d.LastSlot < firstRow || d.FirstSlot > lastRow) continue;
            const int lanes = std::max(1, d.LaneCount);
            const int laneWidth = (l.ColWidth - 2) / lanes;
            const int span = d.SpanEnd > d.Lane ? d.SpanEnd - d.Lane : 1;
            const int top = l.Cells.top() + (std::max(d.FirstSlot, firstRow) - firstRow) * l.RowHeight;
            const int bottom = l.Cells.top() + (std::min(d.LastSlot, lastRow) - firstRow + 1) * l.RowHeight;
            const QRect ir(x + laneWidth * d.Lane, top, laneWidth * span, bottom - top);
            const TColor body = d.Item()->Color() == clNone ? kSPWhite : d.Item()->Color();
            p.fillRect(ir, ToQColor(BlendColors(body, kSPWhite)));
            SPFillBar(p, QRect(ir.left(), ir.top(), bar, ir.height()), d.Item()->BarStyle());
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(ir);
            p.setPen(ToQColor(c.Text));
            p.drawText(ir.adjusted(bar + l.Gap, l.Gap, -l.Gap, -l.Gap), Qt::TextWordWrap,
                       QString::fromStdString(d.Item()->Text()));
        }
    }
}

}  // namespace kx
