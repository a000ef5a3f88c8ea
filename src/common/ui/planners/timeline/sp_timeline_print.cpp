// The timeline on paper: the font shrinks until the busiest row's lanes fit;
// the header's two lines by the print column width, captions, rows, bars.
#include <QPainter>

#include <algorithm>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

// Prints the timeline with the measures in print_ instead of the screen's columns and row heights.
// FitPrintLayout has to settle the font and those measures first, since header, ruler and cells
// all read them. The three parts work out their positions separately but from the same Cells
// rectangle, ColWidth and RowHeight, which is what keeps labels, captions and bars in line. Label
// steps, texts and day groups come from the helpers the screen uses, and the bars from the same
// rows_.
void TSPTimelinePlanner::FitPrintLayout(QPainter& p, const QRect& r) {
    const int lanes = MaxLanes();
    // The font goes on shrinking while this holds. Three lanes with a gap of 2 and text 12 high
    // need 3 * (8 + 12) = 60, so a row height of 59 is still too small.
    ShrinkPrintFont(p, r, [&] { return print_.RowHeight < lanes * (4 * print_.Gap + print_.TextHeight); });
}

void TSPTimelinePlanner::PrintHeader(QPainter& p, const TPrintColors& c, int) {
    const TPrintLayout& l = print_;
    const QRect& h = l.Header;
    p.fillRect(h, Qt::white);
    p.setFont(PrintFont);
    const bool rtl = isRightToLeft();
    const int m = l.Gap, w = l.ColWidth;
    // Left edge of a run of columns. Right to left it is counted back from the right edge by the
    // end of the run: with cells 960 wide and columns of 20, the first two columns start at 960 -
    // 2 * 20 = 920.
    auto colLeft = [&](int col, int count) {
        return rtl ? l.Cells.right() + 1 - (col + count) * w : l.Cells.left() + col * w;
    };
    const QString sample = colTimeSpan_ == ctDay ? "00" : "00:00";
    const int n = LabelStep(p.fontMetrics().horizontalAdvance(sample) + 2 * m, w);
    const int lowerTop = h.bottom() + 1 - (l.TextHeight + m);
    p.setPen(ToQColor(c.Text));
    for (int col = 0; col < colCount_; col += n) {
        // The last label gets only the columns that are left, so its box stays within the cells.
        const int count = std::min(n, colCount_ - col);
        const QRect box(colLeft(col, count), lowerTop, count * w, l.TextHeight);
        p.drawText(box.adjusted(m, 0, -m, 0), (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                   ColumnLabel(col, col == 0));
    }
    QFont bold = PrintFont;
    bold.setBold(true);
    p.setFont(bold);
    for (const TGroup& g : HeaderGroups()) {
        const QRect box(colLeft(g.FirstCol, g.Count), h.top() + m, g.Count * w, l.TextHeight);
        p.drawText(box.adjusted(m, 0, -m, 0), (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine, GroupText(g));
    }
    // The bold font of the upper line must not stay on the painter.
    p.setFont(PrintFont);
    p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRect(h);
}

void TSPTimelinePlanner::PrintRuler(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintRuler(p, c, page);
    if (GroupBy() == grNone || Resources().Count() == 0) return;
    const TPrintLayout& l = print_;
    p.setFont(PrintFont);
    for (int row = 0; row < RowCount() && row < Resources().Count(); ++row) {
        // Takes its top from Cells, not from Ruler, so that each caption stands beside its band in
        // PrintCells.
        const QRect band(l.Ruler.left(), l.Cells.top() + row * l.RowHeight, l.Ruler.width(), l.RowHeight);
        p.setPen(ToQColor(c.Text));
        p.drawText(band.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                   QString::fromStdString(Resources().Items(row).Name()));
        // The last row gets no frame of its own here.
        if (row + 1 < RowCount()) {
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRect(band);
        }
    }
}

void TSPTimelinePlanner::PrintCells(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintCells(p, c, page);
    const TPrintLayout& l = print_;
    // The row height is a divisor below.
    if (l.RowHeight <= 0) return;
    const bool rtl = isRightToLeft();
    p.setFont(PrintFont);
    // Only whole rows are printed: a height of 500 with rows of 120 gives 4, and the rest is left
    // off.
    const int rows = std::min(RowCount(), l.Cells.height() / l.RowHeight);
    for (int row = 0; row < rows; ++row) {
        const QRect band(l.Cells.left(), l.Cells.top() + row * l.RowHeight, l.Cells.width(), l.RowHeight);
        const TColor color = GroupColor(row);
        SPFillCellBackground(p, band, true, color);
        for (int col = 0; col < colCount_; ++col) {
            const int x = rtl ? l.Cells.right() + 1 - (col + 1) * l.ColWidth : l.Cells.left() + col * l.ColWidth;
            // The result is not used, because on paper there is no highlight or weekend fill to
            // hold back.
            DoDrawCell(p, col, row, QRect(x, band.top(), l.ColWidth, band.height()), false);
        }
        // A second pass, so that what DoDrawCell paints in one column cannot cover the line of its
        // neighbour.
        for (int col = 0; col + 1 < colCount_; ++col) {
            const int x = rtl ? l.Cells.right() + 1 - (col + 1) * l.ColWidth : l.Cells.left() + (col + 1) * l.ColWidth;
            // A line width of 0 would make an empty rectangle, hence at least 1. The line ends at
            // x, the edge shared by two columns left to right.
            SPFillRowLine(p, QRect(x - l.LineWidth, band.top(), std::max(1, l.LineWidth), band.height()), col % 2 == 1, color);
        }
        if (row < static_cast<int>(rows_.size())) {
            const TSPDisplayItems& list = *rows_[row];
            for (int i = 0; i < list.Count(); ++i) {
                const TSPDisplayItem& d = *list.Items(i);
                bool before = false, after = false;
                const QRect ir = PrintRect(d, row, before, after);
                // Bars that do not fit in the band are left out, here without the mark the screen
                // shows.
                if (ir.isEmpty() || ir.bottom() > band.bottom()) continue;
                if (DoDrawItem(p, d.Item(), ir, l.Cells, before, after)) continue;
                const TSPPlanItem* item = d.Item();
                p.fillRect(ir, ToQColor(BlendColors(item->Color() == clNone ? kSPWhite : item->Color(), kSPWhite)));
                p.setPen(QPen(ToQColor(0x404040), std::max(1, l.LineWidth / 2)));
                p.drawLine(ir.topLeft(), ir.topRight());
                p.drawLine(ir.bottomLeft(), ir.bottomRight());
                // A side stays open where the item runs on past the printed time. Right to left
                // earlier times lie on the right, so an item begun before the start is open there.
                const bool leftOpen = rtl ? after : before, rightOpen = rtl ? before : after;
                if (!leftOpen) p.drawLine(ir.topLeft(), ir.bottomLeft());
                if (!rightOpen) p.drawLine(ir.topRight(), ir.bottomRight());
                QRect text = ir.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap);
                SPPrintIcons(p, text, item->Icons(), Images, StateImages,
                             BlendColors(item->Color() == clNone ? kSPWhite : item->Color(), kSPWhite), rtl, l.TextHeight,
                             l.Gap);
                p.setPen(ToQColor(c.Text));
                p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(item->Text()));
            }
        }
        // The frame comes last, over fills and bars that reach the edge of the band.
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(band);
    }
}

}  // namespace kx
