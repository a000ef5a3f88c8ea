// The day view's ruler, all-day bars and cells with their items.
#include <QPainter>

#include <cmath>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {
namespace {


}  // namespace

// The row is first turned into a slot of the whole day, since row 0 is the first active slot when
// only active time is shown. On a 12-hour clock the am/pm mark appears at midnight, at noon and on
// the top visible row, so the text of a row changes with scrolling. On the one-hour scale the mark
// joins the hour, as in "1 pm" for slot 13. Finer scales give only the minutes: slot 19 of 30
// minutes is 9:30 and reads "30".
QString TSPDayPlanner::RulerText(int row) const {
    const int slot = row + (ShowActiveTimeOnly() ? FirstActiveSlot() : 0);
    const int minutes = slot * MinutesPerSlot(), hour = minutes / 60;
    if (ClockHours() == 12 && (row == TopRow() || minutes % 720 == 0)) {
        const QString mark = hour < 12 ? "am" : "pm";
        if (timeScale_ != ts1Hour) return mark;
        return QString::asprintf("%d ", hour % 12 == 0 ? 12 : hour % 12) + mark;
    }
    if (timeScale_ == ts1Hour)
        return ClockHours() == 12 ? QString::asprintf("%d:00", hour % 12 == 0 ? 12 : hour % 12)
                                  : QString::asprintf("%.2d:00", hour);
    return QString::asprintf("%.2d", minutes % 60);
}

void TSPDayPlanner::PaintRuler(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintRuler(p, r);
    const int h = RowHeights(0), c = CharWidth(), mps = MinutesPerSlot();
    const int shift = ShowActiveTimeOnly() ? FirstActiveSlot() : 0;
    p.setPen(ToQColor(SystemColor(16)));
    for (int row = TopRow(); row < RowCount(); ++row) {
        const int top = r.top() + (row - TopRow()) * h;
        if (top > r.bottom()) break;
        const int box = (timeScale_ == ts1Hour ? 7 : 4) * c;
        p.drawText(QRect(r.right() - box, top + 3, box, h - 6), Qt::AlignCenter | Qt::TextSingleLine, RulerText(row));
        // True when the following row starts a full hour, so the line under this row is the hour
        // line. The shift matters when the active time does not begin on the hour.
        const bool hourNext = ((row + shift + 1) * mps) % 60 == 0;
        // On finer scales the hour line runs almost across the ruler, while the lines between stay
        // under the minutes.
        const int tick = timeScale_ == ts1Hour ? 8 * c : (hourNext ? r.width() - c : 4 * c);
        p.drawLine(r.right() - tick, top + h - 1, r.right(), top + h - 1);
    }
    if (timeScale_ != ts1Hour) {
        // Big hour numbers beside the minutes of their rows.
        QFont big = p.font();
        // pixelSize() is -1 for a font set in points, so the size is doubled in whichever unit the
        // font uses.
        if (big.pixelSize() > 0)
            big.setPixelSize(big.pixelSize() * 2);
        else
            big.setPointSizeF(big.pointSizeF() * 2);
        p.setFont(big);
        const QFontMetrics fm(big);
        // Ends 5 characters from the right edge, clear of the box of 4 characters that holds the
        // minutes.
        const int width = fm.horizontalAdvance("00"), right = r.right() + 1 - 5 * c;
        const int perHour = 60 / mps;
        const int firstHour = shift * mps / 60, lastHour = (shift + RowCount() - 1) * mps / 60;
        for (int hour = firstHour; hour <= lastHour; ++hour) {
            // Can be -1 or less when the first active slot lies inside an hour: a start of 8:30
            // with 30-minute slots has shift 17, and hour 8 gives 16 - 17 = -1. The number is
            // still centred over its whole hour.
            const int row = hour * perHour - shift;
            int top = r.top() + (row - TopRow()) * h + (perHour * h - fm.height()) / 2;
            if (top + fm.height() < r.top() || top > r.bottom()) continue;
            // The number of an hour partly scrolled out sticks to the top edge, so the first
            // visible rows still show their hour.
            if (top < r.top()) top = r.top();
            const QString text = ClockHours() == 12 ? QString::number(hour % 12 == 0 ? 12 : hour % 12)
                                                    : QString::asprintf("%.2d", hour);
            p.drawText(QRect(right - width, top, width, fm.height()), Qt::AlignRight | Qt::TextSingleLine, text);
        }
        // Back to the widget's font, as the doubled one was meant for the hours only.
        p.setFont(font());
    }
    // RebuildItems keeps the smallest last slot and the largest first slot of all timed items. The
    // first test is therefore true when some item ends above the top row, the second when some
    // item starts below the visible rows.
    SPDrawScrollMarks(p, r, minItemSlot_ < TopRow(), TopRow() + VisibleRows() < maxItemSlot_, isRightToLeft());
}

// With 3 resources grouped by date, columns 2 and 5 end a group. Callers leave out the last column
// themselves, since nothing follows it.
bool TSPDayPlanner::EndsGroup(int col) const {
    if (GroupBy() == grNone || Resources().Count() == 0) return false;
    return (col + 1) % GroupSize() == 0;
}

void TSPDayPlanner::PaintAllDayArea(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintAllDayArea(p, r);
    for (int col = 0; col + 1 < ColumnCount(); ++col)
        if (EndsGroup(col)) p.fillRect(QRect(Columns(col).Right - 2, r.top(), 2, r.height()), ToQColor(SeparatorColor));
    for (int g = 0; g < static_cast<int>(allDayItems_.size()); ++g) {
        const TSPDisplayItems& list = *allDayItems_[g];
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            bool before = false, after = false;
            // An item that began before the shown days has a negative first slot; clamping it
            // gives ColumnOf a day that is shown.
            const QRect ir = AllDayRectOf(d, ColumnOf(g, std::max(0, std::min(d.FirstSlot, DayCount() - 1))), before,
                                          after);
            // A bar that does not fit whole into the area is left out rather than cut.
            if (ir.isEmpty() || ir.bottom() > r.bottom()) continue;
            // A true result means the item has been drawn already, so the standard drawing is
            // skipped.
            if (DoDrawItem(p, d.Item(), ir, r, before, after)) continue;
            SPDrawItemBody(p, ir, d.Item()->Color(), IsItemSelected(d.Item()), false);
            if (d.Item() == HotItem()) SPDrawGlow(p, ir.adjusted(1, 1, -1, -1));
            QRect text = ir.adjusted(2, 1, -2, -1);
            SPDrawIcons(p, text, d.Item()->Icons(), Images, StateImages, isRightToLeft());
            p.setPen(palette().color(QPalette::Text));
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, QString::fromStdString(d.Item()->Text()));
        }
    }
}

// Paints each column in layers, and the order matters: background, active hours, selection, the
// strip at the left, cells with their row lines, the column separator, and the items on top of it
// all.
void TSPDayPlanner::PaintCells(QPainter& p, const QRect& r) {
    const int h = RowHeights(0), mps = MinutesPerSlot();
    const int shift = ShowActiveTimeOnly() ? FirstActiveSlot() : 0;
    // With only active time shown, every row is active and the band fills the area. Otherwise it
    // moves with scrolling: first active slot 16, top row 10 and 20-pixel rows start it 120 pixels
    // down. It may lie outside the area, so it is intersected before filling.
    const int bandTop = ShowActiveTimeOnly() ? r.top() : r.top() + (FirstActiveSlot() - TopRow()) * h;
    const int bandBottom = ShowActiveTimeOnly() ? r.bottom() + 1 : bandTop + ActiveSlotCount() * h;
    // Selected cells are highlighted only while the view has the focus and no item is selected.
    const bool showSelection = hasFocus() && selectedItems_.empty();
    for (int col = 0; col < ColumnCount(); ++col) {
        const TSPPlannerColumn& c = Columns(col);
        const TColor color = c.BackColor == clNone ? BackgroundColor() : c.BackColor;
        // The first 6 pixels stay free for the white strip and its grey line, where the time bars
        // of the items go.
        const QRect area(QPoint(c.Left + 6, r.top()), QPoint(c.Right - 1, r.bottom()));
        SPFillCellBackground(p, area, false, color);
        SPFillCellBackground(p, area.intersected(QRect(QPoint(area.left(), bandTop), QPoint(area.right(), bandBottom - 1))),
                             true, color);
        if (showSelection && Selection().FirstRow >= 0) {
            for (int row = TopRow(); row < RowCount(); ++row)
                if (IsCellSelected(col, row))
                    p.fillRect(QRect(area.left(), r.top() + (row - TopRow()) * h, area.width(), h),
                               ToQColor(clHighlight));
        }
        p.fillRect(QRect(c.Left, r.top(), 5, r.height()), Qt::white);
        p.fillRect(QRect(c.Left + 5, r.top(), 1, r.height()), ToQColor(kSPGray));
        for (int row = TopRow(); row < RowCount(); ++row) {
            const int bottom = r.top() + (row - TopRow() + 1) * h - 1;
            if (bottom - h > r.bottom()) break;
            const bool hourLine = ((row + shift + 1) * mps) % 60 == 0;
            // Called before the row line is drawn, so the line stays visible over whatever the
            // cell drawing puts there. Unlike DoDrawItem, its result is not used.
            DoDrawCell(p, col, row, QRect(QPoint(c.Left, bottom + 1 - h), QPoint(c.Right - 1, bottom)),
                       showSelection && IsCellSelected(col, row));
            SPFillRowLine(p, QRect(c.Left + 6, bottom, c.Right - c.Left - 7, 1), hourLine, color);
        }
        if (col + 1 < ColumnCount()) {
            if (EndsGroup(col))
                p.fillRect(QRect(c.Right - 2, r.top(), 2, r.height()), ToQColor(SeparatorColor));
            else
                p.fillRect(QRect(c.Right - 1, r.top(), 1, r.height()), ToQColor(kSPGray));
        }
        const TSPDisplayItems& list = *columnItems_[col];
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            bool before = false, after = false;
            const QRect ir = TimedRect(d, col, before, after);
            // One row of tolerance is kept on both sides; items further out are skipped.
            if (ir.bottom() < r.top() - h || ir.top() > r.bottom() + h) continue;
            if (DoDrawItem(p, d.Item(), ir, r, before, after)) continue;
            QRect bar(ir.left(), ir.top(), 6, ir.height());
            p.fillRect(bar, Qt::white);
            QRect filled = bar;
            // The bar marks the real times within the slots. With 20-pixel rows, a StartFraction
            // of 0.5 begins it 10 pixels down and an EndFraction of 0.75 stops it 5 pixels early.
            // An end that is cut off fills to the edge, as its fraction belongs to a slot not
            // shown.
            if (!before) filled.setTop(bar.top() + static_cast<int>(std::trunc(h * d.StartFraction)));
            if (!after) filled.setBottom(bar.bottom() - static_cast<int>(std::trunc((1 - d.EndFraction) * h)));
            SPFillBar(p, filled, d.Item()->BarStyle());
            SPDrawItemBody(p, ir.adjusted(6, 0, 0, 0), d.Item()->Color(), IsItemSelected(d.Item()), true);
            p.setPen(ToQColor(IsItemSelected(d.Item()) ? clHighlight : kSPGray));
            // The outline Qt strokes is one pixel wider and higher than the rectangle, hence the
            // adjustment that keeps it inside.
            p.drawRect(ir.adjusted(0, 0, -1, -1));
            if (d.Item() == HotItem()) SPDrawGlow(p, ir.adjusted(7, 1, -1, -1));
            QRect text = ir.adjusted(8, 1, -2, -1);
            SPDrawIcons(p, text, d.Item()->Icons(), Images, StateImages, isRightToLeft());
            p.setPen(palette().color(QPalette::Text));
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(d.Item()->Text()));
            SPDrawShadow(p, ir);
        }
    }
}

}  // namespace kx
