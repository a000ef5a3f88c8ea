#pragma once
// The year view: twelve consecutive months, one per row, their days laid
// into 37 weekday columns so that a weekday always has the same column;
// items are bars over their days in lanes of the month's row.
#include <memory>
#include <vector>

#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_display_items.h"

namespace kx {

class TSPYearPlanner : public TSPBasePlanner {
    Q_OBJECT

public:
    explicit TSPYearPlanner(QWidget* parent = nullptr);

    int Year() const { return year_; }
    // "Invalid year value" outside the years a date holds; the year stays.
    void SetYear(int value);
    int FirstMonth() const { return firstMonth_; }
    // "Invalid month value" outside 1 to 12; the month stays.
    void SetFirstMonth(int value);
    // The month row's first day, its days and its first column.
    TDateTime MonthStart(int row) const { return months_.at(row).First; }
    int DaysOfRow(int row) const { return months_.at(row).Days; }
    int FirstColumnOfRow(int row) const { return months_.at(row).FirstColumn; }
    TSPDisplayItems& MonthItems(int row) { return *months_.at(row).Items; }
    int DayNumberHeight() const { return dayNumberHeight_; }
    // The texts of the corner and of a month's ruler row.
    QString CornerText() const;
    QString MonthLabel(int row) const;
    // Texts of the date text source: a day's first text, and the month's
    // from the second texts of its first and last days.
    QString DayText(int col, int row) const;
    QString MonthText(int row) const;

    bool IsValidCell(int col, int row) const override;
    void GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const override;
    TSPPlanItem* ItemAt(int x, int y) const override;
    int ItemHitPart(const TSPPlanItem* item, const QPoint& point) const override;
    QRect GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                      bool& extendsAfter) const override;
    QRect GetEditRect(const TSPPlanItem* item, int col, int row) const override;
    void RefreshItems() override;

protected:
    void ItemsChanged() override;
    void LayoutChanged() override;
    void WeekStartChanged() override;
    void DoInsertItem(TSPPlanItem* item) override;
    void changeEvent(QEvent* event) override;
    void DateTextSourceChanged() override;
    void PaintCorner(QPainter& p, const QRect& r) override;
    void PaintRuler(QPainter& p, const QRect& r) override;
    void PaintCells(QPainter& p, const QRect& r) override;
    void FitPrintLayout(QPainter& p, const QRect& r) override;
    void PrintRuler(QPainter& p, const TPrintColors& c, int page) override;
    void PrintCells(QPainter& p, const TPrintColors& c, int page) override;

private:
    struct TMonthRow {
        TDateTime First = 0;
        int Days = 0, FirstColumn = 0;
        std::unique_ptr<TSPDisplayItems> Items;
    };
    void MonthLayout();
    void RebuildItems();
    void AddToMonths(TSPPlanItem* item, TDateTime offset);
    void MoveToFirstValidCell();
    void UpdateDayNumberHeight();
    QFont DayNumberFont(const QFont& base) const;
    QRect DisplayRect(const TSPDisplayItem& d, int row, bool& before, bool& after) const;
    QRect PrintRect(const TSPDisplayItem& d, int row, bool& before, bool& after, int dayNumberHeight) const;
    void ShowRange();

    int year_ = 0, firstMonth_ = 1;
    int dayNumberHeight_ = 0;
    bool ready_ = false;
    std::vector<TMonthRow> months_;
};

}  // namespace kx
