// The day view's header and corner, on screen and on paper: a date label
// per column in a format chosen by its width, a line of groups (resources
// or days) above it when grouped, and the shown days in the corner.
#include <QDate>
#include <QLocale>
#include <QPainter>

#include <cmath>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {
namespace {

QDate DayHeaderDate(TDateTime date) {
    const TSPDate d = SPDateOf(date);
    return QDate(d.Year, d.Month, d.Day);
}

}  // namespace

// n is the room in characters, as LabelChars returns it. The limits fall from longest to shortest
// and the first one reached wins: 20 gives "ddd dd.MM.yyyy", 18 drops the year, 8 to 16 keep the
// default "ddd d", and anything below 8 shows the day number alone.
QString TSPDayPlanner::DateLabel(TDateTime date, int n) {
    const char* format = "ddd d";
    if (n >= 31)
        format = "dddd dd MMMM yyyy";
    else if (n >= 25)
        format = "ddd dd MMMM yyyy";
    else if (n >= 21)
        format = "ddd dd MMM yyyy";
    else if (n >= 19)
        format = "ddd dd.MM.yyyy";
    else if (n >= 17)
        format = "ddd dd MMMM";
    else if (n < 8)
        format = "d";
    return QLocale().toString(DayHeaderDate(date), QString::fromLatin1(format));
}

// The number of adjacent columns under one header band: the days of a resource, the resources of a
// day, or all columns when there are no groups. It is at least 1, since callers divide by it and
// take remainders with it, also while there are no columns yet.
int TSPDayPlanner::GroupSize() const {
    const bool withResources = GroupBy() != grNone && Resources().Count() > 0;
    if (withResources && GroupBy() == grResource) return dayCount_;
    if (withResources && GroupBy() == grDate) return Resources().Count();
    return std::max(1, ColumnCount());
}

int TSPDayPlanner::LabelChars(int width, int charWidth) const {
    const bool byDate = GroupBy() == grDate && Resources().Count() > 0;
    const int parts = byDate ? Resources().Count() : std::max(1, ColumnCount());
    // Both divisors are held at 1 or more, so a view without columns or a zero character width
    // cannot divide by zero. Ungrouped, 700 pixels over 7 columns with 7-pixel characters give 14,
    // which DateLabel turns into "ddd d".
    return width / parts / std::max(1, charWidth);
}

// Picks one of three forms: a single day, a range within one month, or a range across months.
// Lines are parted by CR LF, which PaintCorner and PrintCorner reduce to LF before drawing.
QString TSPDayPlanner::CornerText() const {
    const QLocale locale;
    const QDate first = DayHeaderDate(date_), last = first.addDays(dayCount_ - 1);
    if (dayCount_ == 1)
        return QString::number(first.day()) + ".\r\n" + locale.monthName(first.month()) + "\r\n" +
               QString::number(first.year());
    if (first.month() == last.month() && first.year() == last.year())
        return QString::number(first.day()) + ". - " + QString::number(last.day()) + ".\r\n" +
               locale.monthName(first.month()) + "\r\n" + QString::number(first.year());
    // Months are numbers here, which keeps both ends short: 30 January to 3 February 2025 reads
    // "30.1.", "- 3.2.", "2025".
    return QString("%1.%2.\r\n- %3.%4.\r\n%5")
        .arg(first.day())
        .arg(first.month())
        .arg(last.day())
        .arg(last.month())
        .arg(first.year());
}

// Draws over what the base class painted. Without resources the dates take the full height. With
// them the header has two lines: grouped by resource, names go on top and dates below; grouped by
// date, the date goes on top and the per-column loop is skipped, as LayoutChanged puts the
// resource names into the column headers.
void TSPDayPlanner::PaintHeader(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintHeader(p, r);
    const TColor todayColor = BlendColors(BlendColors(clHighlight, BackgroundColor()), kSPWhite);
    const TDateTime today = std::floor(Now());
    const int q = GroupSize(), n = LabelChars(r.width(), CharWidth());
    const bool withResources = GroupBy() != grNone && Resources().Count() > 0;
    const int line = TextHeight() + 6;
    // QRect::bottom() is the last pixel row inside the rectangle, so 1 is added before the height
    // of a line is taken off.
    const int dateTop = withResources ? r.bottom() + 1 - line : r.top();
    p.setPen(palette().color(QPalette::ButtonText));
    if (!(GroupBy() == grDate && withResources))
        for (int i = 0; i < ColumnCount(); ++i) {
            const TSPPlannerColumn& c = Columns(i);
            // The remainder restarts the days at every resource: with 3 days, column 4 is 4 % 3 =
            // 1, the second day. It also works ungrouped, where q is the column count and the
            // remainder is the column itself.
            const TDateTime date = std::floor(date_) + i % q;
            QRect cell(QPoint(c.Left + 2, dateTop + 1), QPoint(c.Right - 1 - 2 - 1, r.bottom() - 1 - 2));
            if (date == today) p.fillRect(cell.adjusted(0, 1, 0, 0), ToQColor(todayColor));
            p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, DateLabel(date, n));
        }
    if (!withResources) return;
    // Rounded up, so a last group with fewer columns still gets a band; the min below keeps its
    // end column in range.
    const int groups = (ColumnCount() + q - 1) / q;
    for (int g = 0; g < groups; ++g) {
        const TSPPlannerColumn& a = Columns(g * q);
        const TSPPlannerColumn& b = Columns(std::min(ColumnCount() - 1, (g + 1) * q - 1));
        // The band runs between the outer edges of its first and last column, whichever of the two
        // is on the left.
        const QRect band(QPoint(std::min(a.Left, b.Left), r.top()), QPoint(std::max(a.Right, b.Right) - 1, r.top() + line - 1));
        const QRect inner = band.adjusted(2, 2, -2, -2);
        QString text;
        if (GroupBy() == grDate) {
            const TDateTime date = std::floor(date_) + g;
            if (date == today) p.fillRect(inner, ToQColor(todayColor));
            text = DateLabel(date, n);
        }
        QRect textRect = inner;
        if (GroupBy() == grResource && g < Resources().Count()) {
            SPDrawLeadingImage(p, textRect, ImageAt(Resources().Items(g).ImageIndex()), isRightToLeft(), 2);
            text = QString::fromStdString(
                SPResourceCaption(Resources().Items(g), textRect, false, CharWidth(), TextHeight()));
        }
        // Set anew for each band, so the text does not depend on the pen left behind by the
        // separator of the band before.
        p.setPen(palette().color(QPalette::ButtonText));
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text);
        if (g + 1 < groups) SPEtchedLine(p, band.right() - 1, band.top() + 2, band.right() - 1, band.bottom());
    }
}

// Qt breaks lines at LF, so the CR LF of CornerText is converted first. Word wrap lets a long
// month name use a second line in a narrow corner.
void TSPDayPlanner::PaintCorner(QPainter& p, const QRect& r) {
    TSPBasePlanner::PaintCorner(p, r);
    QFont bold = p.font();
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r.adjusted(2, 2, -2, -4), Qt::AlignCenter | Qt::TextWordWrap, QString(CornerText()).replace("\r\n", "\n"));
}

// The paper counterpart of PaintHeader. Positions come from print_ instead of Columns(), with all
// columns equally wide and laid out from left to right, so the layout has to be in print_ before
// this runs. Today is not marked on paper.
void TSPDayPlanner::PrintHeader(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintHeader(p, c, page);
    const TPrintLayout& l = print_;
    const int q = GroupSize();
    // Measured for the print device, because LabelChars needs the character width in the same
    // units as the header width.
    const int zero = QFontMetrics(PrintFont, p.device()).horizontalAdvance('0');
    const int n = LabelChars(l.Header.width(), zero);
    const bool withResources = GroupBy() != grNone && Resources().Count() > 0;
    const int line = l.TextHeight + 2 * l.Gap;
    const int dateTop = withResources ? l.Header.bottom() + 1 - line : l.Header.top();
    p.setFont(PrintFont);
    if (!(GroupBy() == grDate && withResources))
        for (int i = 0; i < ColumnCount(); ++i) {
            const QRect cell(l.Header.left() + i * l.ColWidth, dateTop, l.ColWidth, l.Header.bottom() + 1 - dateTop);
            p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
            // drawRect strokes the outline at x + width, which is where the next cell starts, so
            // neighbouring cells share one line instead of showing two.
            p.drawRect(cell);
            p.setPen(ToQColor(c.Text));
            p.drawText(cell.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap), Qt::AlignCenter | Qt::TextSingleLine,
                       DateLabel(std::floor(date_) + i % q, n));
        }
    if (!withResources) return;
    const int groups = (ColumnCount() + q - 1) / q;
    for (int g = 0; g < groups; ++g) {
        const QRect band(l.Header.left() + g * q * l.ColWidth, l.Header.top(), q * l.ColWidth, line);
        const QString text = GroupBy() == grDate ? DateLabel(std::floor(date_) + g, n)
                                                 : QString::fromStdString(Resources().Items(std::min(g, Resources().Count() - 1)).Name());
        p.setPen(ToQColor(c.Text));
        p.drawText(band.adjusted(l.Gap, l.Gap, -l.Gap, -l.Gap), Qt::AlignCenter | Qt::TextSingleLine, text);
        p.setPen(QPen(ToQColor(c.Line), l.LineWidth));
        // The line separates bands, so the last one gets none.
        if (g + 1 < groups) p.drawLine(band.right(), band.top(), band.right(), band.bottom());
    }
}

// Same text and line break conversion as PaintCorner, with the font, colours and gaps of the page.
void TSPDayPlanner::PrintCorner(QPainter& p, const TPrintColors& c, int page) {
    TSPBasePlanner::PrintCorner(p, c, page);
    QFont bold = PrintFont;
    bold.setBold(true);
    p.setFont(bold);
    p.setPen(ToQColor(c.Text));
    p.drawText(print_.Corner.adjusted(print_.Gap, print_.Gap, -print_.Gap, -print_.Gap),
               Qt::AlignCenter | Qt::TextWordWrap, QString(CornerText()).replace("\r\n", "\n"));
}

}  // namespace kx
