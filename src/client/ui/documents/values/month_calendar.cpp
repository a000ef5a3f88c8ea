/*
 * Shows consecutive months as a grid of QCalendarWidget pages and draws the chosen date or range
 * on them with text formats. Arrange builds the pages from the widget's size, ShowFrom gives them
 * their months, and MarkRange colours the days; it reads the month each page shows, so it has to
 * follow ShowFrom. The setters and Click keep the start no later than the end. Only Click emits
 * clicked, so dates set by code raise no signal.
 */
#include "client/ui/documents/values/month_calendar.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QGridLayout>
#include <QTextCharFormat>

#include <algorithm>

namespace kx {

TMonthCalendar::TMonthCalendar(QWidget* parent)
    : QWidget(parent), Grid(new QGridLayout(this)), Date_(QDate::currentDate()), EndDate_(Date_) {
    setObjectName("mcDate");
    Grid->setContentsMargins(0, 0, 0, 0);
    Grid->setSpacing(5);
    // Sized before Arrange, which counts the months from it: 185 / 190 is 0 and is raised to 1.
    resize(185, 153);
    Arrange();
}

void TMonthCalendar::SetDate(const QDate& date) {
    if (!date.isValid()) return;
    Date_ = date;
    // A start moved past the end takes the end along: 10 to 15 with a new start of 20 becomes 20
    // to 20.
    if (EndDate_ < Date_) EndDate_ = Date_;
    ShowFrom(date.year(), date.month());
    MarkRange();
}

void TMonthCalendar::SetEndDate(const QDate& date) {
    EndDate_ = date.isValid() && date >= Date_ ? date : Date_;
    MarkRange();
}

// Drops an earlier range, so an end date has to be set after this call.
void TMonthCalendar::SetRangeSelect(bool value) {
    RangeSelect_ = value;
    EndDate_ = Date_;
    MarkRange();
}

void TMonthCalendar::SetWeekNumbers(bool value) {
    WeekNumbers = value;
    for (QCalendarWidget* month : Months)
        month->setVerticalHeaderFormat(value ? QCalendarWidget::ISOWeekNumbers : QCalendarWidget::NoVerticalHeader);
}

void TMonthCalendar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Arrange();
}

void TMonthCalendar::Arrange() {
    // A size of 400 x 320 gives 400 / 190 = 2 columns and 320 / 158 = 2 rows, four months.
    const int columns = std::max(1, width() / kMonthWidth);
    const int rows = std::max(1, height() / kMonthHeight);
    const size_t count = static_cast<size_t>(columns * rows);
    if (count == Months.size() && (Months.empty() || Grid->columnCount() == columns)) return;
    // The pages are deleted at once, so Arrange must not run from inside a signal of one of them.
    for (QCalendarWidget* month : Months) delete month;
    Months.clear();
    for (size_t i = 0; i < count; ++i) {
        auto* month = new QCalendarWidget(this);
        month->setObjectName(QString("mcMonth%1").arg(i + 1));
        month->setMinimumSize(0, 0);
        month->setGridVisible(false);
        month->setFirstDayOfWeek(Qt::Monday);
        month->setSelectionMode(QCalendarWidget::NoSelection);
        month->setVerticalHeaderFormat(WeekNumbers ? QCalendarWidget::ISOWeekNumbers
                                                   : QCalendarWidget::NoVerticalHeader);
        // Only the first month leads: the others name their month but
        // offer no arrows or month and year menus of their own.
        QFont font = month->font();
        font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
        month->setFont(font);
        if (i > 0)
            for (QWidget* part : month->findChildren<QWidget*>())
                if (part->objectName().startsWith("qt_calendar_") && part->objectName() != "qt_calendar_calendarview" &&
                    part->objectName() != "qt_calendar_navigationbar")
                    part->setEnabled(false);
        for (const char* arrow : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
            if (QWidget* button = month->findChild<QWidget*>(arrow); button && i > 0) button->setVisible(false);
        connect(month, &QCalendarWidget::clicked, this, [this](const QDate& date) { Click(date); });
        if (i == 0)
            connect(month, &QCalendarWidget::currentPageChanged, this, [this](int year, int m) {
                if (!Syncing) ShowFrom(year, m);
            });
        Grid->addWidget(month, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        Months.push_back(month);
    }
    ShowFrom(Date_.year(), Date_.month());
    MarkRange();
}

void TMonthCalendar::ShowFrom(int year, int month) {
    // setCurrentPage makes the first page emit currentPageChanged; Syncing keeps that from calling
    // ShowFrom again.
    Syncing = true;
    QDate first(year, month, 1);
    for (QCalendarWidget* page : Months) {
        page->setCurrentPage(first.year(), first.month());
        first = first.addMonths(1);
    }
    Syncing = false;
}

void TMonthCalendar::Click(const QDate& date) {
    const bool extend = RangeSelect_ && (QApplication::keyboardModifiers() & Qt::ShiftModifier);
    if (extend) {
        // With 10 to 15 chosen, a Shift-click on 5 moves the start and gives 5 to 15; one on 12
        // gives 10 to 12.
        if (date < Date_) Date_ = date;
        else EndDate_ = date;
    } else {
        Date_ = EndDate_ = date;
    }
    MarkRange();
    emit clicked();
}

void TMonthCalendar::MarkRange() {
    QTextCharFormat selected;
    selected.setBackground(palette().highlight());
    selected.setForeground(palette().highlightedText());
    for (QCalendarWidget* month : Months) {
        // A null date clears all date formats of the page, and with them the old marks.
        month->setDateTextFormat(QDate(), QTextCharFormat());
        // Only the days the page shows (a range may span years).
        const QDate page(month->yearShown(), month->monthShown(), 1);
        // For March 2024 the limits are 16 February and 15 April, which covers the neighbouring
        // days on the page too.
        const QDate from = std::max(Date_, page.addDays(-14)), to = std::min(EndDate(), page.addDays(45));
        for (QDate d = from; d <= to && d.isValid(); d = d.addDays(1)) month->setDateTextFormat(d, selected);
    }
}

}  // namespace kx
