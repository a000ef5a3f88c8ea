// The printing frame of every view: the page layout in the units of the
// painter's device, the page count, the order and colours of the areas.
#include <QPainter>
#include <QPaintDevice>

#include <algorithm>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_errors.h"

namespace kx {
namespace {

// Prints one page of a planner by dividing a rectangle into areas, then filling and framing each.
// CalcPrintLayout writes the areas and the row and column sizes to print_, and the methods that
// draw the areas read them there, so a layout has to be computed before they run. Print first lets
// FitPrintLayout shrink PrintFont if asked, then checks the page number, computes the final layout
// and draws. print_ keeps the last layout, whereas PrintFont gets its size back.
constexpr double kSmallestPrintPoints = 4;

}  // namespace

void TSPBasePlanner::CalcPrintLayout(QPainter& p, const QRect& r, bool fit) {
    TPrintLayout& l = print_;
    const int dpi = p.device() ? p.device()->logicalDpiX() : 96;
    const QFontMetrics fm(PrintFont, p.device());
    l.LineWidth = (dpi + dpi) / 216;
    l.TextHeight = fm.height();
    l.Gap = l.TextHeight / 10;
    const int t = l.TextHeight, g = l.Gap;
    const int headerH = HeaderLines() * (t + 2 * g), footerH = FooterLines() * (t + 2 * g);
    const int allDayH = AllDayLines() > 0 ? AllDayLines() * (t + 4 * g) + 4 * g : 0;
    int header = headerH;
    if (AutoSizeRows()) {
        l.RowHeight = std::max(0, (r.height() - headerH - footerH - allDayH) / RowCount());
        // The header takes what the division leaves over, so that the areas fill r exactly: 940
        // units for 48 rows give rows of 19, and the header grows by the remaining 28.
        header = r.height() - l.RowHeight * RowCount() - allDayH - footerH;
    } else {
        const int lines = std::max(1, PrintLinesPerRow);
        // With text 20 high and a gap of 2, one line makes a row of 24 and two lines make 2 * (20
        // + 8) = 56.
        l.RowHeight = lines * (t + g * (lines < 2 ? 2 : 4));
    }
    const int allDayTop = r.top() + header, cellsTop = allDayTop + allDayH;
    // Fitting only reduces the row height, and only when the rows and the footer would run past
    // the bottom of r.
    if (cellsTop + l.RowHeight * RowCount() + footerH > r.top() + r.height() && fit)
        l.RowHeight = std::max(0, (r.height() - header - footerH - allDayH) / RowCount());
    const int room = std::max(0, r.top() + r.height() - footerH - cellsTop);
    // Only whole rows go on a page: a room of 500 takes 20 rows of 24, and the footer follows
    // directly below them, not at the page's bottom.
    const int rows = l.RowHeight > 0 ? std::min(RowCount(), room / l.RowHeight) : 0;
    const int cellsBottom = cellsTop + rows * l.RowHeight;
    const int ruler = RulerWidth() > 0 ? RulerWidth() * fm.horizontalAdvance('0') + 2 * g : 0;
    l.ColWidth = ColumnCount() > 0 ? (r.width() - ruler) / ColumnCount() : 0;
    // The ruler absorbs the remainder so that all columns are equally wide: a width of 1000, a
    // wanted ruler of 85 and 7 columns give columns of 130 and a ruler of 90.
    const int rulerW = RulerWidth() > 0 ? r.width() - l.ColWidth * ColumnCount() : 0;
    const bool rtl = isRightToLeft();
    // QRect::right() still lies inside the rectangle, hence the + 1: box takes right and bottom
    // edges just outside the area. Right to left, the ruler stands on the right.
    const int left = rtl ? r.left() : r.left() + rulerW, right = rtl ? r.right() + 1 - rulerW : r.right() + 1;
    const int rulerLeft = rtl ? right : r.left();
    auto box = [](int x1, int y1, int x2, int y2) { return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)); };
    l.Header = box(left, r.top(), right, allDayTop);
    l.AllDay = box(left, allDayTop, right, cellsTop);
    l.Corner = box(rulerLeft, r.top(), rulerLeft + rulerW, cellsTop);
    l.Cells = box(left, cellsTop, right, cellsBottom);
    l.Ruler = box(rulerLeft, cellsTop, rulerLeft + rulerW, cellsBottom);
    l.Footer = box(left, cellsBottom, right, cellsBottom + footerH);
}

// shrink() is asked only after a layout with the current font, so it can judge by print_.
// PrintFont stays changed on return; Print restores it.
void TSPBasePlanner::ShrinkPrintFont(QPainter& p, const QRect& r, const std::function<bool()>& shrink) {
    CalcPrintLayout(p, r, true);
    while (shrink() && PrintFont.pointSizeF() - 1 >= kSmallestPrintPoints) {
        PrintFont.setPointSizeF(PrintFont.pointSizeF() - 1);
        CalcPrintLayout(p, r, true);
    }
}

// Counts with unfitted rows and overwrites print_ in doing so. The result is 1 even when not one
// row fits.
int TSPBasePlanner::PageCount(QPainter* painter, const QRect& r) {
    if (AutoSizeRows() || !painter) return 1;
    CalcPrintLayout(*painter, r, false);
    const int perPage = print_.RowHeight > 0 ? print_.Cells.height() / print_.RowHeight : 0;
    if (perPage <= 0) return 1;
    // Rounds up: 48 rows at 20 a page give 67 / 20 = 3.
    return (RowCount() + perPage - 1) / perPage;
}

void TSPBasePlanner::Print(QPainter* painter, const QRect& r, TColor backColor, TColor headerColor,
                           TColor textColor, TColor lineColor, int page, bool invertHeader, bool fit) {
    if (!painter) throw ESPPlannerError("A Canvas is required for printing");
    if (r.isEmpty() || !r.isValid()) throw ESPPlannerError("An invalid printing area has been specified");
    if (page <= 0) throw ESPPlannerError("The requested page is out of range");
    QPainter& p = *painter;
    // Fitting may shrink PrintFont, which outlives this call, so both ways out put the size back.
    const qreal points = PrintFont.pointSizeF();
    p.save();
    try {
        if (fit) FitPrintLayout(p, r);
        // A fitted print has only page 1. The layout PageCount leaves behind is replaced on the
        // next line.
        if (page > 1 && (fit || page > PageCount(&p, r))) throw ESPPlannerError("The requested page is out of range");
        CalcPrintLayout(p, r, fit);
        const TPrintColors cells{backColor, headerColor, textColor, lineColor};
        const TPrintColors allDay{BlendColors(backColor, headerColor), headerColor, textColor, lineColor};
        const TPrintColors plain{headerColor, headerColor, textColor, lineColor};
        // Inverting affects the header, corner and footer; the ruler keeps the plain colours.
        const TPrintColors heads = invertHeader ? TPrintColors{textColor, textColor, headerColor, lineColor} : plain;
        PrintCells(p, cells, page);
        PrintAllDayArea(p, allDay, page);
        PrintRuler(p, plain, page);
        PrintHeader(p, heads, page);
        PrintCorner(p, heads, page);
        PrintFooter(p, heads, page);
    } catch (...) {
        p.restore();
        PrintFont.setPointSizeF(points);
        throw;
    }
    p.restore();
    PrintFont.setPointSizeF(points);
}

namespace {

// Leaves the font and the text colour set for what is written next; an empty area leaves the
// painter untouched.
void FrameArea(QPainter& p, const QRect& r, TColor back, TColor text, TColor line, int lineWidth, const QFont& font) {
    if (r.isEmpty()) return;
    p.setFont(font);
    p.setPen(QPen(ToQColor(line), lineWidth));
    p.setBrush(ToQColor(back));
    p.drawRect(r);
    p.setPen(ToQColor(text));
}

}  // namespace

void TSPBasePlanner::PrintHeader(QPainter& p, const TPrintColors& c, int) {
    FrameArea(p, print_.Header, c.Back, c.Text, c.Line, print_.LineWidth, PrintFont);
    // Grouped, the column headers keep to the lower line, framed of its own.
    const bool twoLines = GroupBy() != grNone && Resources().Count() > 0 && HeaderLines() >= 2;
    const int lineHeight = print_.TextHeight + 2 * print_.Gap;
    // Measured from the bottom, so any spare height that auto-sized rows gave the header stays
    // above this line.
    const int top = twoLines ? print_.Header.bottom() + 1 - lineHeight : print_.Header.top();
    if (twoLines) {
        p.setPen(QPen(ToQColor(c.Line), print_.LineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(print_.Header.left(), top, print_.Header.width(), lineHeight));
    }
    for (int i = 0; i < ColumnCount(); ++i) {
        const TSPPlannerColumn& col = Columns(i);
        const int x = print_.Header.left() + i * print_.ColWidth;
        const QRect cell(x, top, print_.ColWidth, print_.Header.bottom() + 1 - top);
        const bool narrow = print_.ColWidth < static_cast<int>(col.Header.size() + 2) * CharWidth();
        const std::string& text = narrow && !col.ShortHeader.empty() ? col.ShortHeader : col.Header;
        p.setPen(QPen(ToQColor(c.Line), print_.LineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell);
        p.setPen(ToQColor(c.Text));
        p.drawText(cell.adjusted(print_.Gap, print_.Gap, -print_.Gap, -print_.Gap), Qt::AlignCenter | Qt::TextSingleLine,
                   QString::fromStdString(text));
    }
}

void TSPBasePlanner::PrintAllDayArea(QPainter& p, const TPrintColors& c, int) {
    FrameArea(p, print_.AllDay, c.Back, c.Text, c.Line, print_.LineWidth, PrintFont);
    // FrameArea left the pen in the text colour.
    p.setPen(QPen(ToQColor(c.Line), print_.LineWidth));
    for (int i = 1; i < ColumnCount(); ++i) {
        const int x = print_.AllDay.left() + i * print_.ColWidth;
        p.drawLine(x, print_.AllDay.top(), x, print_.AllDay.bottom());
    }
}

void TSPBasePlanner::PrintCorner(QPainter& p, const TPrintColors& c, int) {
    FrameArea(p, print_.Corner, c.Back, c.Text, c.Line, print_.LineWidth, PrintFont);
}

void TSPBasePlanner::PrintRuler(QPainter& p, const TPrintColors& c, int) {
    FrameArea(p, print_.Ruler, c.Back, c.Text, c.Line, print_.LineWidth, PrintFont);
}

void TSPBasePlanner::PrintCells(QPainter& p, const TPrintColors& c, int) {
    FrameArea(p, print_.Cells, c.Back, c.Text, c.Line, print_.LineWidth, PrintFont);
}

void TSPBasePlanner::PrintFooter(QPainter& p, const TPrintColors& c, int) {
    FrameArea(p, print_.Footer, c.Back, c.Text, c.Line, print_.LineWidth, PrintFont);
}

}  // namespace kx
