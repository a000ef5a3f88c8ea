#pragma once
// The month view: a calendar page of six week rows of seven day cells from
// the week that holds the month's first day, repeated per resource side by
// side (grouped by resource) or one below the other (grouped by date).
// Items are bars or one-line entries with their start time, in lanes of
// their week row.
#include <memory>
#include <string>
#include <vector>

#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_display_items.h"

namespace kx {

class TSPMonthPlanner : public TSPBasePlanner {
    Q_OBJECT

public:
    explicit TSPMonthPlanner(QWidget* parent = nullptr);

    int Month() const;
    int Year() const;
    // "Invalid month value" outside 1 to 12, "Invalid year value" outside
    // the years a date holds; the shown month stays then.
    void SetMonth(int value);
    void SetYear(int value);
    // Shows the month of date; nothing when it is shown already.
    void ShowDate(TDateTime date);
    TDateTime FirstOfMonth() const { return firstOfMonth_; }
    TDateTime FirstShownDay() const { return firstShown_; }
    TDateTime RangeEnd() const { return rangeEnd_; }
    int LeadingDays() const { return leadingDays_; }
    // Resource groups (1 without grouping or resources).
    int GroupCount() const;
    int GroupOfCell(int col, int row) const;
    TSPDisplayItems& WeekItems(int index) { return *weeks_.at(index); }
    int WeekListCount() const { return static_cast<int>(weeks_.size()); }
    // The day label of a cell; wide labels may carry a month name.
    std::string DayLabel(int col, int row, bool wide) const;
    // Whether the cell's day belongs to the shown month.
    bool InShownMonth(int col, int row) const;

    void GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const override;
    const TSPPlannerResource* GetCellResource(int col, int row) const override;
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
    void PaintHeader(QPainter& p, const QRect& r) override;
    void PaintRuler(QPainter& p, const QRect& r) override;
    void PaintCells(QPainter& p, const QRect& r) override;
    void FitPrintLayout(QPainter& p, const QRect& r) override;
    void PrintHeader(QPainter& p, const TPrintColors& c, int page) override;
    void PrintRuler(QPainter& p, const TPrintColors& c, int page) override;
    void PrintCells(QPainter& p, const TPrintColors& c, int page) override;

private:
    void MonthLayout();
    void DrawCellLines(QPainter& p, int col, int top, int bottom);
    void RebuildItems();
    void AddToWeeks(TSPPlanItem* item, int group, TDateTime offset);
    const TSPDisplayItem* FindDisplayItem(const TSPPlanItem* item, int col, int row) const;
    // The week list of a cell.
    const TSPDisplayItems* ListOfCell(int col, int row) const;
    // First and last column of a display item in the cell's group.
    void SlotColumns(const TSPDisplayItem& d, int col, int& first, int& last, bool& before, bool& after) const;
    QRect DisplayRect(const TSPDisplayItem& d, int col, int row, bool& before, bool& after) const;
    QRect PrintRect(const TSPDisplayItem& d, int col, int row, bool& before, bool& after) const;
    bool IsTimedOneDay(const TSPPlanItem* item) const;
    bool IsBar(const TSPDisplayItem& d) const;
    int MaxLanes() const;

    TDateTime firstOfMonth_ = 0, firstShown_ = 0, rangeEnd_ = 0;
    int leadingDays_ = 0, daysOfMonth_ = 0, firstShownDayNumber_ = 0;
    bool ready_ = false;
    std::vector<std::unique_ptr<TSPDisplayItems>> weeks_;
};

}  // namespace kx
