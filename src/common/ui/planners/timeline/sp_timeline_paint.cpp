// The timeline on screen: the two header lines (days or months above, times
// or days below), resource captions in the ruler, rows with their bars.
#include <QDate>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"

namespace kx {

// Draws the timeline from the start time, column span and display rows the planner keeps, and
// changes none of them. LabelStep tells how many columns one lower label covers and ColumnLabel
// writes its text; the two depend on each other, since half-hour labels are right only at even
// steps from a full hour. HeaderGroups cuts the columns into the days or months of the upper line,
// and GroupText names them. These helpers know no screen positions, so PrintHeader uses them too.
// PaintRuler and PaintCells both count row positions from TopRow and must go on doing so alike, or
// captions and bars drift apart.
int TSPTimelinePlanner::LabelStep(int textWidth, int columnWidth) const {
    // The text must be narrower than its columns: 34 pixels over columns of 20 give 34 / 20 + 1 =
    // 2, and 40 over 40 also give 2. The max keeps a zero width from dividing by zero.
    int n = textWidth / std::max(1, columnWidth) + 1;
    // Odd steps above 1 go up to the next even one, 3 to 4. With half-hour columns the start lies
    // on a full hour, so even columns do as well.
    if (colTimeSpan_ != ctDay && n > 1 && n % 2 == 1) ++n;
    if (n == 1 && (colTimeSpan_ == ct30Minutes || colTimeSpan_ == ct1Minute)) n = 2;
    return n;
}

// Except for minutes the suffix is a fixed ":00", which holds because half-hour labels are asked
// for at even columns only.
QString TSPTimelinePlanner::ColumnLabel(int col, bool first) const {
    const TDateTime t = startTime_ + ColumnSpan() * col;
    const DateTimeParts p = DecodeDateTime(t);
    if (colTimeSpan_ == ctDay) return QString::asprintf("%.2d", p.day);
    QString suffix = colTimeSpan_ == ct1Minute ? QString::asprintf(":%.2d", p.minute) : QString(":00");
    int hour = p.hour;
    if (ClockHours() == 12) {
        const bool fullHour = colTimeSpan_ != ct1Minute || p.minute == 0;
        // The am or pm must be chosen while hour still runs from 0 to 23; the lines below fold it
        // to 1 to 12. A first label at 13:00 becomes "01:00 pm", and midnight becomes "12:00 am".
        if ((first && colTimeSpan_ != ct1Minute) || (hour % 12 == 0 && fullHour))
            suffix += hour < 12 ? " am" : " pm";
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    return QString::asprintf("%.2d", hour) + suffix;
}

// Each group starts where the one before it ended, so together they cover the columns without
// gaps. From 9:00 with 48 half-hour columns the first day takes 15 hours, or 30 columns, and the
// second is cut from 48 to the 18 left.
std::vector<TSPTimelinePlanner::TGroup> TSPTimelinePlanner::HeaderGroups() const {
    std::vector<TGroup> groups;
    for (int col = 0; col < colCount_;) {
        const TDateTime t = startTime_ + ColumnSpan() * col;
        int count = 0;
        if (colTimeSpan_ == ctDay) {
            const TSPDate d = SPDateOf(t);
            // Days left in the month, this one included: from 20 January 31 - 20 + 1 = 12 columns.
            count = DaysInMonth(d.Year, d.Month) - d.Day + 1;
        } else {
            // The small addition puts a time that rounding left just short of midnight into the
            // new day.
            const TDateTime midnight = std::floor(t + kSPOneMs) + 1;
            // Without the 1e-6 a quotient a hair above 30 would round up to 31 and pull a column
            // of the next day into this group.
            count = static_cast<int>(std::ceil((midnight - t) / ColumnSpan() - 1e-6));
        }
        // At least one column per group keeps the loop moving forward.
        count = std::clamp(count, 1, colCount_ - col);
        groups.push_back({col, count, t});
        col += count;
    }
    return groups;
}

QString TSPTimelinePlanner::GroupText(const TGroup& g) const {
    const TSPDate d = SPDateOf(g.Time);
    if (colTimeSpan_ == ctDay) return SPMonthLabel(d.Month) + " " + QString::number(d.Year);
    return QLocale().toString(QDate(d.Year, d.Month, d.Day), QLocale::LongFormat);
}

bool TSPTimelinePlanner::IsToday(TDateTime t) const { return std::floor(t + kSPOneMs) == std::floor(Now()); }

void TSPTimelinePlanner::PaintHeader(QPainter& p, const QRect& r) {
    p.fillRect(r, ToQColor(clWindow));
    SPEtchedLine(p, r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
    // Columns(0) is read below, so there must be a column.
    if (ColumnCount() == 0) return;
    const bool rtl = isRightToLeft();
    const QString sample = colTimeSpan_ == ctDay ? "00" : "00:00";
    const int n = LabelStep(p.fontMetrics().horizontalAdvance(sample) + 4, Columns(0).Right - Columns(0).Left);
    const int lowerTop = r.bottom() + 1 - (TextHeight() + 3);
    for (int c = 0; c < ColumnCount(); c += n) {
        const int last = std::min(c + n - 1, ColumnCount() - 1);
        // A last label with fewer than n columns left runs on to the edge of the header instead of
        // being squeezed: with 47 columns and n = 2, column 46 stands alone. Right to left that
        // edge is the left one.
        const int left = rtl ? (last + 1 < c + n ? r.left() : Columns(last).Left) : Columns(c).Left;
        const int right = rtl ? Columns(c).Right : (last + 1 < c + n ? r.right() + 1 : Columns(last).Right);
        const QRect box(QPoint(left, lowerTop), QPoint(right - 1, r.bottom()));
        const bool today = colTimeSpan_ == ctDay && IsToday(startTime_ + ColumnSpan() * c);
        p.setPen(today ? ToQColor(0x000080) : palette().color(QPalette::WindowText));
        p.drawText(box.adjusted(2, 0, -2, 0), (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextSingleLine,
                   ColumnLabel(c, c == 0));
    }
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    const std::vector<TGroup> groups = HeaderGroups();
    for (size_t i = 0; i < groups.size(); ++i) {
        const TGroup& g = groups[i];
        const int last = g.FirstCol + g.Count - 1;
        // Right to left the first column of a group is its rightmost, so both ends are compared.
        const int left = std::min(Columns(g.FirstCol).Left, Columns(last).Left);
        const int right = std::max(Columns(g.FirstCol).Right, Columns(last).Right);
        const QRect box(QPoint(left, r.top() + 3), QPoint(right - 1, r.top() + TextHeight() + 6 - 3));
        const QString text = GroupText(g);
        const bool wider = p.fontMetrics().horizontalAdvance(text) > box.width();
        const Qt::Alignment lead = rtl ? Qt::AlignRight : Qt::AlignLeft, trail = rtl ? Qt::AlignLeft : Qt::AlignRight;
        p.setPen(IsToday(g.Time) ? ToQColor(0x000080) : palette().color(QPalette::WindowText));
        // A first group too narrow for its text is aligned to its trailing edge, so the overflow
        // falls outside the header's start and not over the next group.
        p.drawText(box.adjusted(2, 0, -2, 0), (i == 0 && wider ? trail : lead) | Qt::TextSingleLine, text);
    }
    p.setFont(font());
}

void TSPTimelinePlanner::PaintRuler(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintRuler(p, r);
    // Items(row) below needs one resource per row, which UpdateLayout provides only when grouped.
    if (GroupBy() == grNone || Resources().Count() == 0) return;
    for (int row = TopRow(); row < RowCount(); ++row) {
        const int top = r.top() + RowTops(row) - RowTops(TopRow());
        if (top > r.bottom()) break;
        const QRect band(r.left(), top, r.width(), RowHeights(row));
        QRect inner = band.adjusted(2, 2, -2, -2);
        SPDrawLeadingImage(p, inner, ImageAt(Resources().Items(row).ImageIndex()), isRightToLeft(), 2);
        const std::string caption =
            SPResourceCaption(Resources().Items(row), inner, false, CharWidth(), TextHeight());
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(inner, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(caption));
        if (!(AutoSizeRows() && row + 1 == RowCount()))
            SPEtchedLine(p, r.left(), band.bottom() - 1, r.right(), band.bottom() - 1);
    }
}

void TSPTimelinePlanner::PaintCells(QPainter& p, const QRect& r) {
    // Selected cells are lit only while the planner has the focus and no item is selected.
    const bool focusCells = hasFocus() && selectedItems_.empty();
    const bool rtl = isRightToLeft();
    int bottomOfRows = r.top();
    for (int row = TopRow(); row < RowCount(); ++row) {
        // bottom is one past the row's last pixel, hence the bottom - 1 in the rectangles below.
        const int top = r.top() + RowTops(row) - RowTops(TopRow()), bottom = top + RowHeights(row);
        if (top > r.bottom()) break;
        bottomOfRows = bottom;
        const TColor color = GroupColor(row);
        SPFillCellBackground(p, QRect(QPoint(r.left(), top), QPoint(r.right(), bottom - 1)), true, color);
        for (int col = 0; col < ColumnCount(); ++col) {
            const TSPPlannerColumn& c = Columns(col);
            const QRect cell(QPoint(c.Left, top), QPoint(c.Right - 1, bottom - 1));
            TDateTime s = -1, e = -1;
            GetCellTimes(col, row, s, e);
            const int weekday = DayOfWeek(s);  // 1 Sunday .. 7 Saturday
            // The weekend follows the first day of the week: Saturday and Sunday when it is
            // Monday, otherwise Friday and Saturday.
            const bool weekend = WeekStart() == wsMonday ? (weekday == 1 || weekday == 7) : (weekday == 6 || weekday == 7);
            const bool lit = focusCells && IsCellSelected(col, row);
            // A true result means the cell is already drawn, so neither highlight nor weekend tint
            // goes over it; the column line still does.
            if (DoDrawCell(p, col, row, cell, lit)) {
            } else if (lit)
                p.fillRect(cell, ToQColor(clHighlight));
            else if (weekend)
                p.fillRect(cell, ToQColor(BlendColors(BlendColors(color, kSPWhite), kSPWhite)));
            // The line sits on the side facing the next column, so the last column has none. The
            // flag is true for columns 1, 3, 5, which with half hours are those ending on a full
            // hour.
            if (col + 1 < ColumnCount())
                SPFillRowLine(p, QRect(rtl ? c.Left : c.Right - 1, top, 1, bottom - top), col % 2 == 1, color);
        }
        if (row >= static_cast<int>(rows_.size())) continue;
        const TSPDisplayItems& list = *rows_[row];
        for (int i = 0; i < list.Count(); ++i) {
            const TSPDisplayItem& d = *list.Items(i);
            bool before = false, after = false;
            const QRect ir = DisplayRect(d, row, before, after);
            if (ir.isEmpty()) continue;
            // A bar must end inside the row. With a row from 100 to 180 a bar whose last pixel is
            // 179 is painted, while one reaching 180 leaves only the mark.
            if (ir.bottom() >= bottom) {
                SPDrawMoreMark(p, QRect(QPoint(ir.left(), top), QPoint(ir.right(), bottom - 1)), rtl);
                continue;
            }
            if (DoDrawItem(p, d.Item(), ir, r, before, after)) continue;
            const TSPPlanItem* item = d.Item();
            SPFillGradient(p, ir, false, item->Color() == clNone ? kSPWhite : item->Color(), kSPWhite);
            const QRect bar(ir.left(), ir.top(), 5, ir.height());
            SPFillBar(p, bar, item->BarStyle());
            p.setPen(ToQColor(kSPGray));
            p.setBrush(Qt::NoBrush);
            // drawRect with a thin pen reaches one pixel past its rectangle to the right and
            // below, so the frame is drawn one smaller.
            p.drawRect(bar.adjusted(0, 0, -1, -1));
            SPDrawItemBorder(p, ir, after, before, IsItemSelected(item), rtl);
            if (item == HotItem()) SPDrawGlow(p, ir);
            // The left inset is the 5 pixels of the bar plus a gap of 2.
            QRect text = ir.adjusted(2 + 5, 5 + 2, -2, -2);
            SPDrawIcons(p, text, item->Icons(), Images, StateImages, rtl);
            p.setPen(palette().color(QPalette::Text));
            p.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, QString::fromStdString(item->Text()));
        }
        if (!(AutoSizeRows() && row + 1 == RowCount())) p.fillRect(QRect(r.left(), bottom - 1, r.width(), 1), ToQColor(kSPGray));
    }
    // bottomOfRows is the first pixel line below the painted rows, or the top of the area when
    // there were none.
    if (!AutoSizeRows() && bottomOfRows <= r.bottom())
        PaintBackground(p, QRect(QPoint(r.left(), bottomOfRows), r.bottomRight()));
}

}  // namespace kx
