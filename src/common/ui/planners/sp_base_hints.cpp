// The hint of the item under the mouse and the scrolling of a planner while
// items are dragged near its edges.
#include <QDate>
#include <QHelpEvent>
#include <QLocale>
#include <QTime>
#include <QToolTip>

#include <cmath>

#include "common/ui/model/language_locale.h"
#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_inplace_edit.h"

namespace kx {
namespace {

QDateTime HintDateTime(TDateTime t) {
    const DateTimeParts p = DecodeDateTime(t);
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

}  // namespace

QString TSPBasePlanner::ItemHint(const TSPPlanItem* item) const {
    if (!item) return {};
    const QLocale locale;
    const QString date = ShortDatePattern(locale), time = locale.timeFormat(QLocale::ShortFormat);
    const QDateTime start = HintDateTime(item->StartTime()), end = HintDateTime(item->EndTime());
    QString line;
    if (item->AllDay())
        line = locale.toString(start.date(), date) + "-" + locale.toString(end.date(), date);
    else if (start.date() == end.date())
        line = locale.toString(start.time(), time) + "-" + locale.toString(end.time(), time);
    else
        line = locale.toString(start, date + " " + time) + "-" + locale.toString(end, date + " " + time);
    QString hint = line + "\n" + QString::fromStdString(item->Text());
    if (OnItemHint) OnItemHint(item, hint);
    return hint;
}

bool TSPBasePlanner::ShowItemHint(QHelpEvent* event) {
    TSPPlanItem* item = resizeMode_ != 0 || dragStarted_ ? nullptr : ItemAt(event->pos().x(), event->pos().y());
    if (!item) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    int col = -1, row = -2;
    CellAt(event->pos().x(), event->pos().y(), col, row);
    bool before = false, after = false;
    const QRect area = GetItemRect(item, col, row, before, after);
    QToolTip::showText(event->globalPos(), ItemHint(item), this, area);
    return true;
}

void TSPBasePlanner::AutoScrollAt(const QPoint& pos) {
    if (IsEditing()) return;
    // Small areas keep a third of their height as the margin.
    const int margin = CellsRect.height() < 30 ? CellsRect.height() / 3 : 10;
    if (margin <= 0) return;
    if (pos.y() >= CellsRect.top() && pos.y() < CellsRect.top() + margin)
        SetTopRow(TopRow() - 1);
    else if (pos.y() <= CellsRect.bottom() && pos.y() > CellsRect.bottom() - margin)
        SetTopRow(TopRow() + 1);
    else if (pos.x() >= CellsRect.left() && pos.x() < CellsRect.left() + margin)
        ScrollHorizontally(-1);
    else if (pos.x() <= CellsRect.right() && pos.x() > CellsRect.right() - margin)
        ScrollHorizontally(1);
}

}  // namespace kx
