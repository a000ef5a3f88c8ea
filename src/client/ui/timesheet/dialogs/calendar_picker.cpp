/*
 * Runs a frameless modal month calendar at a given point and hands back the chosen day. PickDate
 * drives it in a fixed order: preselect the caller's date, place the window, run it, then read the
 * selection back.
 */
#include "client/ui/timesheet/dialogs/calendar_picker.h"
#include "client/ui/timesheet/editors/named_widget.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QFrame>
#include <QScreen>
#include <QVBoxLayout>

namespace kx {

TfrmCalPicker::TfrmCalPicker(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName("frmCalPicker");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = NamedWidget<QFrame>(this, "Panel1");
    panel->setFrameShape(QFrame::Box);
    auto* inner = new QVBoxLayout(panel);
    inner->setContentsMargins(1, 1, 1, 1);
    mcDate = NamedWidget<QCalendarWidget>(panel, "mcDate", true);
    mcDate->setStyleSheet("QCalendarWidget QAbstractItemView { background-color: #F4F1EC; }");
    inner->addWidget(mcDate);
    layout->addWidget(panel);
    // Days take the date; the month arrows of the title do not close.
    connect(mcDate, &QCalendarWidget::clicked, this, &QDialog::accept);
    connect(mcDate, &QCalendarWidget::activated, this, &QDialog::accept);
    // PlaceAt clamps with width(), so the size has to be settled before the dialog is first shown.
    adjustSize();
}

void TfrmCalPicker::PlaceAt(QPoint point) {
    const QScreen* screen = QApplication::screenAt(point) ? QApplication::screenAt(point) : QApplication::primaryScreen();
    const QRect area = screen->geometry();
    // area.right() + 1 is the edge just past the screen: on a screen spanning 0 to 1919, a dialog
    // 250 wide asked for at x 1800 lands at 1920 - 250 = 1670.
    const int x = std::max(area.left(), std::min(point.x(), area.right() + 1 - width()));
    const int y = std::max(area.top(), point.y());
    move(x, y);
}

bool PickDate(QPoint point, TDateTime& date) {
    TfrmCalPicker picker(QApplication::activeWindow());
    const DateTimeParts parts = DecodeDateTime(date);
    picker.mcDate->setSelectedDate(QDate(parts.year, parts.month, parts.day));
    picker.PlaceAt(point);
    if (picker.exec() != QDialog::Accepted) return false;
    // A cancelled dialog has returned by now with date untouched.
    const QDate chosen = picker.mcDate->selectedDate();
    date = EncodeDate(chosen.year(), chosen.month(), chosen.day());
    return true;
}

}  // namespace kx
