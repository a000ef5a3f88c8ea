#pragma once
// TTimeSheetSheet: the sheet page of the time sheet window. Two trees side
// by side that scroll, expand and select together: vstHSheet (the row
// headers, day or month names) and vstSheet (one column per group, one
// item per cell); pSheetCap above shows the period. A cell's text edited in
// place, or an item dragged to another row or column, is saved through the
// item (its source's OnItemSave).
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/timesheet/sheet/timesheet_sheet_rows.h"
#include "common/ui/virtual_tree/virtual_tree.h"

class QLabel;

namespace kx {

class TSPPlannerResources;
class TSPCustomSource;

class TTimeSheetSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTimeSheetSheet(QWidget* parent = nullptr);
    ~TTimeSheetSheet() override;

    // One column per resource (caption its name, hint its short name), or
    // one column without a group.
    void SetColumns(const TSPPlannerResources& resources);
    // Before the items and groups it shows go: the cells empty and no
    // column, so that a paint or a selection meanwhile reads nothing gone.
    void ForgetItemsAndGroups();
    // The periods of the sheet that holds date; the cells empty.
    void BuildRows(TDateTime date, int period);
    // The items of source that overlap the period and that shown accepts
    // (all when empty) into the cells.
    void Fill(const TSPCustomSource& source, const std::function<bool(const TTSPlanItem&)>& shown = {});

    const TSheetRows& Rows() const { return rows_; }
    TDateTime SheetStart() const { return rows_.Start; }
    TDateTime SheetEnd() const { return rows_.End; }
    int Period() const { return rows_.Period; }
    void SetPeriod(int period) { period_ = period; }
    int WantedPeriod() const { return period_; }
    // The date the sheet shows (its period's start once built); 0: today.
    TDateTime SheetDate = 0;

    TTSPlanItem* FocusedSheetItem() const;
    // The items of the focused column in the selected rows, empty cells skipped.
    std::vector<TTSPlanItem*> GetSheetSelectedItems() const;
    // The first and the last selected row's start and end (the first root
    // row without a selection); false for an empty sheet.
    bool SheetFocusedRange(TDateTime& start, TDateTime& end) const;
    std::string FocusedColumnCaption() const;
    // The row (root rows and their children in order) that holds the item,
    // and its column; null when none.
    PVirtualNode FindSheetRow(const TTSPlanItem* item, int& column) const;
    // The item's cell focused, selected and shown.
    bool ShowItem(const TTSPlanItem* item);
    void EditFocusedCell();
    // The focused cell's item dropped at that point of vstSheet's viewport
    // (what a drop of a drag within the sheet does); false when it takes
    // no drop there.
    bool DropAt(QPoint viewportPoint);
    void CancelEdit();

    // The window's parts: whether acEdit lets a cell be edited; the
    // selection changed; the item hint; a double click.
    std::function<bool()> CanEdit;
    std::function<void()> OnSelectionChanged;
    std::function<QString(const TTSPlanItem&)> ItemHint;
    std::function<void()> OnDblClick;
    // While a drag moves over a row: the item and the days it would move.
    std::function<void(const TTSPlanItem&, TDateTime delta, QPoint screen)> OnDragOver;
    std::function<void()> OnDragEnd;
    // An item of a cell was edited or moved and saved.
    std::function<void()> OnItemsChanged;

    QLabel* pSheetCap;
    TVirtualStringTree *vstHSheet, *vstSheet;
    TColor WeekendColor = RGBColor(255, 255, 189);
    TColor HeaderWeekendColor = clBtnFace;

    static TSheetRow* RowOf(PVirtualNode node) { return node ? reinterpret_cast<TSheetRow*>(node->Data) : nullptr; }
    TTSPlanItem* CellItem(PVirtualNode node, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateTrees();
    void BindSynchronisation();
    void BindEditing();
    void RebuildNodes();
    void SizeHeaderColumn();
    QVariant CellData(PVirtualNode node, int column, int role) const;
    QVariant HeaderData(PVirtualNode node, int role) const;
    TColor ColumnColor(int column) const;
    // The drop's target row and column, false when it takes none.
    bool DropTarget(QPoint viewportPoint, PVirtualNode& row, int& column) const;
    bool DragMove(QDropEvent* event);
    bool Drop(QDropEvent* event);
    // The other tree's node of the same place.
    static PVirtualNode Partner(TVirtualStringTree* from, PVirtualNode node, TVirtualStringTree* to);

    TSheetRows rows_;
    TSheetRow emptyRow_;  // the header tree's trailing row
    std::vector<TSPPlannerResource*> columns_;
    int period_ = 1;  // spMonth
    bool building_ = false;
};

}  // namespace kx
