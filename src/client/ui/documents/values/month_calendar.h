#pragma once
// A month calendar that shows as many whole months as its size holds
// (190 x 158 pixels a month, a single month in 185 x 153), side by side and
// in rows, the first one leading the navigation. It selects one date, or with
// range selection a range: a click sets its start, a Shift-click its end.
#include <QDate>
#include <QWidget>

#include <vector>

class QCalendarWidget;
class QGridLayout;

namespace kx {

class TMonthCalendar : public QWidget {
    Q_OBJECT
public:
    explicit TMonthCalendar(QWidget* parent = nullptr);

    static constexpr int kMonthWidth = 190, kMonthHeight = 158;

    QDate Date() const { return Date_; }
    void SetDate(const QDate& date);
    // The end of the range; the date itself without range selection.
    QDate EndDate() const { return RangeSelect_ ? EndDate_ : Date_; }
    void SetEndDate(const QDate& date);
    bool RangeSelect() const { return RangeSelect_; }
    void SetRangeSelect(bool value);
    void SetWeekNumbers(bool value);
    // The months shown (columns x rows).
    int MonthCount() const { return static_cast<int>(Months.size()); }
    const std::vector<QCalendarWidget*>& MonthWidgets() const { return Months; }
    // As many months as the size holds (a hidden calendar gets no resize
    // events, so its owner calls this after sizing it).
    void Arrange();

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void ShowFrom(int year, int month);
    void Click(const QDate& date);
    void MarkRange();

    std::vector<QCalendarWidget*> Months;
    QGridLayout* Grid;
    QDate Date_, EndDate_;
    bool RangeSelect_ = false, WeekNumbers = true, Syncing = false;
};

}  // namespace kx
