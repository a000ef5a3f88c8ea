#pragma once
// The day and week view: one column per day (or per day and resource), one
// row per time slot, an all-day strip above the rows.
#include <memory>
#include <vector>

#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_display_items.h"

namespace kx {

enum TSPDayViewMode { vmDays, vmOneDay, vmWorkWeek, vmLongWorkWeek, vmWeek };
enum TSPTimeScale { ts5Minutes, ts10Minutes, ts15Minutes, ts20Minutes, ts30Minutes, ts1Hour };

class TSPDayPlanner : public TSPBasePlanner {
    Q_OBJECT

public:
    explicit TSPDayPlanner(QWidget* parent = nullptr);

    TSPDayViewMode ViewMode() const { return viewMode_; }
    void SetViewMode(TSPDayViewMode value);
    int DayCount() const { return dayCount_; }
    void SetDayCount(int value);
    TDateTime Date() const { return date_; }
    void SetDate(TDateTime value);
    TSPTimeScale TimeScale() const { return timeScale_; }
    void SetTimeScale(TSPTimeScale value);
    TDateTime ActiveDayStart() const { return activeStart_; }
    TDateTime ActiveDayEnd() const { return activeEnd_; }
    void SetActiveDayStart(TDateTime value);
    // ESPPlannerError "ActiveDayEnd cannot be smaller than ActiveDayStart".
    void SetActiveDayEnd(TDateTime value);
    bool ShowActiveTimeOnly() const { return activeOnly_; }
    void SetShowActiveTimeOnly(bool value);

    int FirstActiveSlot() const { return firstActiveSlot_; }
    int ActiveSlotCount() const { return activeSlotCount_; }
    int MinutesPerSlot() const;
    TDateTime SlotLength() const { return MinutesPerSlot() / 1440.0; }
    // Resource groups: each resource when grouped with more than one.
    int GroupCount() const;
    TSPDisplayItems& ColumnItems(int col) { return *columnItems_.at(col); }
    TSPDisplayItems& AllDayItems(int group) { return *allDayItems_.at(group); }

    bool IsValidCell(int col, int row) const override;
    void GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const override;
    const TSPPlannerResource* GetCellResource(int col, int row) const override;
    TSPPlanItem* ItemAt(int x, int y) const override;
    int ItemHitPart(const TSPPlanItem* item, const QPoint& point) const override;
    QRect GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                      bool& extendsAfter) const override;
    QRect GetEditRect(const TSPPlanItem* item, int col, int row) const override;
    void RefreshItems() override;
    // The corner's three lines (CR LF between them) and a column's date
    // label for a label n average characters wide.
    QString CornerText() const;
    static QString DateLabel(TDateTime date, int n);
    // The text of a ruler row (12 or 24 hours, the am/pm marks).
    QString RulerText(int row) const;
    // Columns of one group: the days with grResource, the resources with
    // grDate, else all columns.
    int GroupSize() const;
    // Whether a column is the last of its group (a separator follows).
    bool EndsGroup(int col) const;

protected:
    void ItemsChanged() override;
    void LayoutChanged() override;
    void ClockFormatChanged() override { Recalc(); }
    void WeekStartChanged() override { Recalc(); }
    void DoInsertItem(TSPPlanItem* item) override;
    void PaintCells(QPainter& p, const QRect& r) override;
    void FitPrintLayout(QPainter& p, const QRect& r) override;
    void PrintCells(QPainter& p, const TPrintColors& c, int page) override;
    void PaintRuler(QPainter& p, const QRect& r) override;
    void PaintAllDayArea(QPainter& p, const QRect& r) override;
    void PaintHeader(QPainter& p, const QRect& r) override;
    void PaintCorner(QPainter& p, const QRect& r) override;
    void PrintHeader(QPainter& p, const TPrintColors& c, int page) override;
    void PrintCorner(QPainter& p, const TPrintColors& c, int page) override;
    void PrintRuler(QPainter& p, const TPrintColors& c, int page) override;
    void PrintAllDayArea(QPainter& p, const TPrintColors& c, int page) override;

private:
    void Recalc();
    void ScrollToActiveStart();
    void RebuildItems();
    void PlaceItem(TSPPlanItem* item, const std::string& resource, TDateTime offset);
    int GroupOfColumn(int col) const;
    int DayOfColumn(int col) const;
    int ColumnOf(int group, int day) const;
    const TSPDisplayItem* FindDisplayItem(const TSPPlanItem* item, int col, int row) const;
    QRect TimedRect(const TSPDisplayItem& d, int col, bool& before, bool& after) const;
    QRect AllDayRectOf(const TSPDisplayItem& d, int col, bool& before, bool& after) const;
    TDateTime ShownDayLength() const;
    // The label width in average characters of the header's date labels.
    int LabelChars(int width, int charWidth) const;
    // The rows a printed page shows.
    void PageRows(int page, int& first, int& last) const;

    TSPDayViewMode viewMode_ = vmOneDay;
    int dayCount_ = 1;
    TDateTime date_ = 0;
    TSPTimeScale timeScale_ = ts30Minutes;
    TDateTime activeStart_ = 8 / 24.0, activeEnd_ = 17 / 24.0;
    bool activeOnly_ = false;
    int firstActiveSlot_ = 0, activeSlotCount_ = 0;
    int minItemSlot_ = 0, maxItemSlot_ = -1;
    bool ready_ = false;
    std::vector<std::unique_ptr<TSPDisplayItems>> columnItems_, allDayItems_;
};

}  // namespace kx
