#pragma once
// The timeline view: time runs across in columns of a fixed span, each row
// is one resource (or the only row); items are bars in lanes of their row.
// It scrolls through time with a scroll bar of its own over a window three
// screens wide and asks the source for that window at once.
#include <QString>

#include <memory>
#include <vector>

#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_display_items.h"

class QScrollBar;

namespace kx {

enum TSPColumnTimeSpan { ct30Minutes, ctHour, ctDay, ct1Minute };

// The scroll actions of the horizontal bar, as the bar reports them.
enum TSPScrollCode { scLineLeft, scLineRight, scPageLeft, scPageRight, scThumbPosition, scThumbTrack, scEndScroll };

class TSPTimelinePlanner : public TSPBasePlanner {
    Q_OBJECT

public:
    explicit TSPTimelinePlanner(QWidget* parent = nullptr);

    TSPColumnTimeSpan ColTimeSpan() const { return colTimeSpan_; }
    void SetColTimeSpan(TSPColumnTimeSpan value);
    int ColCount() const { return colCount_; }
    // "ColCount must be a positive integer" below 1; the count stays.
    void SetColCount(int value);
    TDateTime StartTime() const { return startTime_; }
    void SetStartTime(TDateTime value);
    TDateTime ScrollOrigin() const { return scrollOrigin_; }
    TDateTime ColumnSpan() const;
    TDateTime ScrollStep() const;
    TDateTime Screen() const { return ColumnSpan() * colCount_; }
    TSPDisplayItems& RowItems(int row) { return *rows_.at(row); }

    // The bar's position of the start (mirrored right to left) and the
    // start a bar position stands for: one mapping, both ways.
    int ScrollBarPosition() const;
    TDateTime StartOfPosition(int position) const;
    QScrollBar* HorizontalBar() const { return hbar_; }
    // What a scroll action of the bar does.
    void HScroll(TSPScrollCode code, int position = 0);

    // Header texts: the label step, a column's label and the groups of the
    // upper line (days, or months with ctDay).
    int LabelStep(int textWidth, int columnWidth) const;
    QString ColumnLabel(int col, bool first) const;
    struct TGroup {
        int FirstCol = 0, Count = 0;
        TDateTime Time = 0;
    };
    std::vector<TGroup> HeaderGroups() const;
    QString GroupText(const TGroup& g) const;

    void GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const override;
    const TSPPlannerResource* GetCellResource(int col, int row) const override;
    TSPPlanItem* ItemAt(int x, int y) const override;
    int ItemHitPart(const TSPPlanItem* item, const QPoint& point) const override;
    QRect GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                      bool& extendsAfter) const override;
    QRect GetEditRect(const TSPPlanItem* item, int col, int row) const override;
    void RefreshItems() override { RequestVisibleItems(); }

protected:
    void ItemsChanged() override;
    void LayoutChanged() override;
    void ClockFormatChanged() override { update(); }
    void DoInsertItem(TSPPlanItem* item) override;
    void ScrollHorizontally(int direction) override { HScroll(direction < 0 ? scLineLeft : scLineRight); }
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void PaintHeader(QPainter& p, const QRect& r) override;
    void PaintRuler(QPainter& p, const QRect& r) override;
    void PaintCells(QPainter& p, const QRect& r) override;
    void FitPrintLayout(QPainter& p, const QRect& r) override;
    void PrintHeader(QPainter& p, const TPrintColors& c, int page) override;
    void PrintRuler(QPainter& p, const TPrintColors& c, int page) override;
    void PrintCells(QPainter& p, const TPrintColors& c, int page) override;

private:
    void UpdateLayout();
    void BuildDisplayItems();
    void AddItem(TSPPlanItem* item, const std::string& resource, TDateTime offset, TDateTime end,
                 const std::vector<std::string>& names, bool grouped);
    void MoveStartTime(TDateTime time);
    void ResetScrollOrigin();
    void SetScrollOrigin(TDateTime time);
    void UpdateHorzScrollBar();
    void RequestVisibleItems();
    void PlaceHorzBar();
    TDateTime Snap(TDateTime time) const;
    const TSPDisplayItem* FindDisplayItem(const TSPPlanItem* item, int col, int row) const;
    QRect DisplayRect(const TSPDisplayItem& d, int row, bool& before, bool& after) const;
    QRect PrintRect(const TSPDisplayItem& d, int row, bool& before, bool& after) const;
    int MaxLanes() const;
    bool IsToday(TDateTime t) const;

    TSPColumnTimeSpan colTimeSpan_ = ct30Minutes;
    int colCount_ = 48;
    TDateTime startTime_ = 0, scrollOrigin_ = 0;
    bool ready_ = false;
    QScrollBar* hbar_ = nullptr;
    std::vector<std::unique_ptr<TSPDisplayItems>> rows_;
};

}  // namespace kx
