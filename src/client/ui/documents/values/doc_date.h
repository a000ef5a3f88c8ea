#pragma once
// TfrmDocDate: the editor of one date, time, date and time, or date range
// that the objects window shows for such a value: a month calendar beside an
// analog clock whose hands the user drags. The owner lays it out with
// FrameResize and reads the value when the frame reports a change.
#include <QFrame>

#include <functional>

#include "common/text/date_time.h"

class QScrollArea;

namespace kx {

class TAMClock;
class TMonthCalendar;

class TfrmDocDate : public QFrame {
    Q_OBJECT
public:
    using TChange = std::function<void(TfrmDocDate&)>;
    // date 0: now. With range selection the end never lies before the date.
    TfrmDocDate(QWidget* owner, TDateTime date, bool showDate, bool showTime, bool rangeSelect, TDateTime endDate,
                bool weekNumbers, TChange onChange);
    ~TfrmDocDate() override;

    // The calendar's date plus the clock's time; either part alone when the
    // other is hidden; 0 when both are.
    TDateTime GetDateTime() const;
    TDateTime GetEndDate() const;
    // Sizes the calendar to whole months and places the clock beside it.
    void FrameResize();

    QScrollArea* ScrollBox1;
    TMonthCalendar* mcDate;
    QWidget* pTime;
    TAMClock* amClock;
    TChange OnChange;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void LayoutParts();

    bool ShowDate, ShowTime;
    QWidget* Box;
};

}  // namespace kx
