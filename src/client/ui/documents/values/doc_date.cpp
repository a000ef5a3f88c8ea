/*
 * Edits a date, a time of day or both, with a month calendar and a stopped clock side by side in a
 * scroll area. The two widgets hold the value: the constructor fills them, GetDateTime() and
 * GetEndDate() read them back, and a calendar click or the end of a hand's drag calls OnChange.
 * Each resize runs LayoutParts(), which fits as many whole months as there is room for and places
 * the clock, and then lets the calendar arrange itself in its new size.
 */
#include "client/ui/documents/values/doc_date.h"

#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

#include "client/ui/documents/values/am_clock.h"
#include "client/ui/documents/values/month_calendar.h"

namespace kx {

namespace {

QDate ToQDate(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return QDate(p.year, p.month, p.day);
}

TDateTime FromQDate(const QDate& date) { return EncodeDate(date.year(), date.month(), date.day()); }

QTime TimeOf(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return QTime(p.hour, p.minute, p.second);
}

// Whole months of the calendar across one side: 185 for a single one.
int MonthsSpan(int space, int perMonth, int single) {
    // Integer division drops the part of a month that does not fit: 500 pixels at 180 a month give
    // 2 months, so 360. Too little space, even a negative one, still gives the single size.
    const int n = space / perMonth;
    return n <= 1 ? single : n * perMonth;
}

}  // namespace

TfrmDocDate::TfrmDocDate(QWidget* owner, TDateTime date, bool showDate, bool showTime, bool rangeSelect,
                         TDateTime endDate, bool weekNumbers, TChange onChange)
    : QFrame(owner), ShowDate(showDate), ShowTime(showTime) {
    setObjectName("frmDocDate");
    QFont font("Tahoma");
    font.setPointSize(8);
    setFont(font);
    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName("ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    Box = new QWidget;
    ScrollBox1->setWidget(Box);
    // LayoutParts() sets the size of Box itself; the scroll area must not stretch it.
    ScrollBox1->setWidgetResizable(false);
    mcDate = new TMonthCalendar(Box);
    mcDate->setGeometry(4, 4, 185, 153);
    pTime = new QWidget(Box);
    pTime->setObjectName("pTime");
    pTime->setGeometry(195, 4, 110, 110);
    amClock = new TAMClock(pTime);
    // The hands turn around a fixed centre, (50, 50) in the 100 x 100 clock, whatever resizing
    // does.
    amClock->SetAutoCenter(false);
    amClock->SetHand(TAMClock::hkHours, {6, Qt::black, 33, 3});
    amClock->SetHand(TAMClock::hkMinutes, {6, Qt::black, 40, 2});
    amClock->SetHand(TAMClock::hkSeconds, {10, Qt::gray, 48, 1});
    amClock->SetTransparentColor(Qt::white);
    amClock->setGeometry(4, 4, 100, 100);
    amClock->SetCenter({50, 50});
    mcDate->setVisible(showDate);
    pTime->setVisible(showTime);
    // Read once, so that a date and an end date both given as 0 start from the same moment.
    const TDateTime now = Now();
    if (showDate) {
        mcDate->SetRangeSelect(rangeSelect);
        mcDate->SetWeekNumbers(weekNumbers);
        mcDate->SetDate(ToQDate(date == 0 ? now : date));
        if (rangeSelect) mcDate->SetEndDate(ToQDate(endDate == 0 ? now : endDate));
    }
    // Works because the clock is never enabled here; a running clock ignores SetCurrentTime().
    if (showTime) amClock->SetCurrentTime(TimeOf(date == 0 ? now : date));
    if (onChange) OnChange = std::move(onChange);
    connect(mcDate, &TMonthCalendar::clicked, this, [this] {
        if (OnChange) OnChange(*this);
    });
    amClock->OnMouseUp = [this] {
        // The clock calls this before it forgets the dragged hand, so a release that ends no drag
        // is told apart and not reported.
        if (amClock->DraggedHand() != TAMClock::hkNone && OnChange) OnChange(*this);
    };
}

// The child widgets are destroyed after this, and nothing they do then may reach the owner's
// handler.
TfrmDocDate::~TfrmDocDate() { OnChange = nullptr; }

TDateTime TfrmDocDate::GetDateTime() const {
    const QTime t = amClock->CurrentTime();
    const TDateTime time = EncodeTime(t.hour(), t.minute(), t.second(), 0);
    // With only the time shown the result has no date part, and with neither part shown it is 0.
    if (ShowDate && ShowTime) return CombineDateTime(FromQDate(mcDate->Date()), time);
    if (ShowDate) return FromQDate(mcDate->Date());
    if (ShowTime) return time;
    return 0;
}

TDateTime TfrmDocDate::GetEndDate() const { return FromQDate(mcDate->EndDate()); }

void TfrmDocDate::resizeEvent(QResizeEvent* e) {
    QFrame::resizeEvent(e);
    FrameResize();
}

void TfrmDocDate::FrameResize() {
    // The calendar must have its new size before it arranges its months.
    LayoutParts();
    mcDate->Arrange();
}

void TfrmDocDate::LayoutParts() {
    ScrollBox1->setGeometry(rect());
    const int w = width(), h = height();
    if (ShowDate && ShowTime) {
        // The clock's panel keeps its width; the calendar gets whole months out of what is left,
        // and the panel follows 4 pixels to its right.
        const int calendarWidth = MonthsSpan(w - pTime->width(), TMonthCalendar::kMonthWidth, 185);
        const int calendarHeight = MonthsSpan(h, TMonthCalendar::kMonthHeight, 153);
        mcDate->resize(calendarWidth, calendarHeight);
        pTime->move(calendarWidth + 4, pTime->y());
        Box->resize(pTime->x() + pTime->width() + 4, std::max(calendarHeight, pTime->height()) + 8);
    } else if (ShowDate) {
        // A visible scroll bar takes its 16 pixels from the room for the months.
        const int sbw = ScrollBox1->verticalScrollBar()->isVisible() ? 16 : 0;
        const int sbh = ScrollBox1->horizontalScrollBar()->isVisible() ? 16 : 0;
        const int calendarWidth = MonthsSpan(w - sbw, TMonthCalendar::kMonthWidth, 185);
        const int calendarHeight = MonthsSpan(h - sbh, TMonthCalendar::kMonthHeight, 153);
        mcDate->resize(calendarWidth, calendarHeight);
        const int areaW = w - sbw, areaH = h - sbh;
        // Centred when it fits, otherwise 4 pixels from the edge: a calendar of 185 in an area of
        // 400 starts at 107.
        const int left = calendarWidth > areaW ? 4 : (areaW - calendarWidth) / 2;
        const int top = calendarHeight > areaH ? 4 : (areaH - calendarHeight) / 2;
        mcDate->move(left, top);
        // At least as large as the area, so the centring holds, and larger when the calendar needs
        // scrolling.
        Box->resize(std::max(areaW, calendarWidth + 8), std::max(areaH, calendarHeight + 8));
    } else if (ShowTime) {
        // The clock alone: its panel fills the box, the clock in its middle.
        Box->resize(std::max(w, 110), std::max(h, 110));
        pTime->setGeometry(Box->rect());
        amClock->move((pTime->width() - amClock->width()) / 2, (pTime->height() - amClock->height()) / 2);
    }
}

}  // namespace kx
