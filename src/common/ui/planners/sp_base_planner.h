#pragma once
// The common base of the planner views: a grid of time cells (columns by
// rows) with a header, an all-day strip, a corner, a time ruler and a footer
// around it. It owns the columns and resources, keeps the selected cells and
// items, shows the items of a source and implements once what a user does
// to items directly: selecting, resizing an edge, dragging to another place
// or planner, editing the text in place and creating an item by typing.
// A view supplies the geometry (cell times, item rectangles, hit parts).
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"
#include "common/ui/planners/sp_types.h"

class QHelpEvent;
class QMimeData;
class QScrollBar;

namespace kx {

class TSPInplaceEdit;
class TSPBasePlanner;

// Supplies up to three texts for a date (holidays, name days ...): the year
// view shows the first under a day's number and the second by its month.
class TSPDateTextSource {
public:
    virtual ~TSPDateTextSource();
    virtual void GetDateTexts(TDateTime date, std::string& first, std::string& second, std::string& third) = 0;
    std::string FirstDateText(TDateTime date);
    std::string SecondDateText(TDateTime date);

private:
    friend class TSPBasePlanner;
    std::vector<TSPBasePlanner*> users_;
};

// What a host's own drawing of an item is told. Drawn comes preset to true:
// left so, the planner draws nothing more of the item.
struct TSPDrawItemArgs {
    const TSPPlanItem* Item = nullptr;
    QRect ItemRect, ClipRect;
    bool ExtendsBefore = false, ExtendsAfter = false, Selected = false, Highlighted = false;
    bool Drawn = true;
};
// The same for a cell (row -1: the all-day row).
struct TSPDrawCellArgs {
    int Col = 0, Row = 0;
    QRect CellRect;
    bool Selected = false;
    bool Drawn = true;
};

class TSPBasePlanner : public QWidget {
    Q_OBJECT

public:
    explicit TSPBasePlanner(QWidget* parent = nullptr);
    ~TSPBasePlanner() override;

    // The MIME type of items dragged out of a planner.
    static const char* const kDragMimeType;

    TSPCustomSource* Source() const { return link_.Source(); }
    // The pictures items' icon entries name (Images) and state icons.
    std::vector<QPixmap> Images, StateImages;
    // The greatest height of Images (0 without).
    int ImagesHeight() const;
    // Image index of Images, nullptr when it names none.
    const QPixmap* ImageAt(int index) const;
    // The background of a resource's cells: its own colour when grouped
    // and set, else BackgroundColor.
    TColor GroupColor(int resource) const;
    void SetSource(TSPCustomSource* source);
    TSPPlannerResources& Resources() { return resources_; }
    const TSPPlannerResources& Resources() const { return resources_; }
    TSPGroupBy GroupBy() const { return groupBy_; }
    void SetGroupBy(TSPGroupBy value);
    TSPWeekStart WeekStart() const { return weekStart_; }
    void SetWeekStart(TSPWeekStart value);
    bool AllowInplaceEdit = true;
    bool AllowResize = true;
    bool ReadOnly = false;
    bool CopyOnDrop = false;
    bool MoveAllDayByDays = false;
    TColor BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(TColor value);
    TColor SeparatorColor = SystemColor(16);  // clBtnShadow
    TSPClockFormat ClockFormat() const { return clockFormat_; }
    void SetClockFormat(TSPClockFormat value);
    // 24 or 12, resolved from ClockFormat.
    int ClockHours() const { return clockHours_; }

    // Filter.
    uint8_t Filter() const { return filter_; }
    void SetFilter(uint8_t value);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool value);
    void SetFilterText(const std::string& value);
    void SetFilterResource(const std::string& value);
    std::function<bool(const TSPPlanItem*)> OnCanShowItem;
    // Asked before an item is created by typing; may move the times or refuse.
    std::function<void(const std::string& resource, TDateTime& start, TDateTime& end, bool& accept)>
        OnBeforeItemInsert;

    // Areas and sizes.
    int TextHeight() const { return textHeight_; }
    int CharWidth() const { return charWidth_; }
    int HeaderLines() const { return headerLines_; }
    int AllDayLines() const { return allDayLines_; }
    int FooterLines() const { return footerLines_; }
    int RulerWidth() const { return rulerWidth_; }
    // ESPPlannerError "Value must be 0 or larger" below 0.
    void SetHeaderLines(int value);
    void SetAllDayLines(int value);
    void SetFooterLines(int value);
    void SetRulerWidth(int value);
    QRect HeaderRect, AllDayRect, CornerRect, RulerRect, CellsRect, FooterRect;
    // The client area: the widget without its scroll bar.
    QRect ClientRect() const;

    // Columns.
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    TSPPlannerColumn& Columns(int index) { return columns_.at(index); }
    const TSPPlannerColumn& Columns(int index) const { return columns_.at(index); }
    void SetColumnCount(int count);

    // Rows and scrolling.
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetRowCount(int count);
    int RowHeights(int index) const { return rowHeights_.at(index); }
    int RowTops(int index) const { return rowTops_.at(index); }
    bool AutoSizeRows() const { return autoSizeRows_; }
    void SetAutoSizeRows(bool value);
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int value);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    int VisibleRows() const;
    void RecalcRows();
    void CalcSizes();
    void Layout();

    // Cells.
    int SelectionMode = 1;  // 1: column by column, 0: row by row
    const TSPCellRange& Selection() const { return selection_; }
    void SelectCells(TSPCellRange range);
    bool IsCellSelected(int col, int row) const;
    // Direction: the key (Qt::Key_Left ...).
    void MoveSelection(int key, bool extend);
    // The cell under a point (row -2, column -1 outside) and its rectangle.
    QRect CellAt(int x, int y, int& col, int& row) const;
    bool GetSelectionRange(std::string& resource, TDateTime& start, TDateTime& end) const;

    // Items.
    int SelectedCount() const { return static_cast<int>(selectedItems_.size()); }
    TSPPlanItem* SelectedItems(int index) const { return selectedItems_.at(index); }
    bool IsItemSelected(const TSPPlanItem* item) const;
    // The selected items become exactly item (none for null).
    void SelectItem(TSPPlanItem* item);
    TSPPlanItem* HotItem() const { return hotItem_; }
    void RequestRange(TDateTime start, TDateTime end);

    // In-place editing.
    void StartInplaceEdit(TSPPlanItem* item);
    void EndInplaceEdit(bool save);
    bool IsEditing() const;
    void PostInplaceEdit() { EndInplaceEdit(true); }
    void CancelInplaceEdit() { EndInplaceEdit(false); }
    TSPInplaceEdit* InplaceEditor() const { return editor_; }

    // The hint of an item: its times on the first line (dates of an all-day
    // item, times of an item within one day, else both date-times), then
    // its text; OnItemHint may replace it.
    QString ItemHint(const TSPPlanItem* item) const;
    std::function<void(const TSPPlanItem* item, QString& hint)> OnItemHint;
    // The host's own drawing of items and cells (see TSPDrawItemArgs).
    std::function<void(QPainter& p, TSPDrawItemArgs& args)> OnDrawItem;
    std::function<void(QPainter& p, TSPDrawCellArgs& args)> OnDrawCell;
    TSPDateTextSource* DateTextSource() const { return dateTexts_; }
    // The planner forgets the date texts when they are freed.
    void SetDateTextSource(TSPDateTextSource* value);
    // One step of the scrolling while something is dragged over the
    // planner with the cursor at pos (every 200 ms while it is).
    void AutoScrollAt(const QPoint& pos);
    bool AutoScrolling() const { return autoScrollTimer_.isActive(); }

    // Drag and drop: the data of the selected items as this planner drags
    // them; it records where the drag started.
    QMimeData* PrepareDrag();
    TDateTime DragStartTime() const { return dragStartTime_; }
    // The preview of a drag over this planner.
    TSPBasePlanner* DragSourcePlanner() const { return dragSource_; }
    TDateTime DragDelta() const { return dragDelta_; }
    TDateTime DragDayDelta() const { return dragDayDelta_; }
    const std::string& DropResource() const { return dropResource_; }
    TDateTime DropStartTime() const { return dropStart_; }
    TDateTime DropEndTime() const { return dropEnd_; }

    // Printing, in the units of the painter's device.
    struct TPrintLayout {
        int LineWidth = 0, TextHeight = 0, Gap = 0, RowHeight = 0, ColWidth = 0;
        QRect Header, AllDay, Corner, Ruler, Cells, Footer;
    };
    QFont PrintFont;
    int PrintLinesPerRow = 1;
    const TPrintLayout& PrintLayout() const { return print_; }
    virtual int PageCount(QPainter* painter, const QRect& r);
    // ESPPlannerError "A Canvas is required for printing", "An invalid
    // printing area has been specified", "The requested page is out of range".
    virtual void Print(QPainter* painter, const QRect& r, TColor backColor, TColor headerColor, TColor textColor,
                       TColor lineColor, int page, bool invertHeader, bool fit);

    // What a view supplies.
    virtual bool CanShowItem(const TSPPlanItem* item) const;
    virtual bool IsValidCell(int col, int row) const;
    virtual bool CanEdit() const;
    virtual void GetCellTimes(int col, int row, TDateTime& start, TDateTime& end) const;
    virtual const TSPPlannerResource* GetCellResource(int col, int row) const { return nullptr; }
    virtual TSPPlanItem* ItemAt(int x, int y) const { return nullptr; }
    virtual int ItemHitPart(const TSPPlanItem* item, const QPoint& point) const { return ipNone; }
    virtual QRect GetItemRect(const TSPPlanItem* item, int col, int row, bool& extendsBefore,
                              bool& extendsAfter) const;
    virtual QRect GetEditRect(const TSPPlanItem* item, int col, int row) const { return {}; }
    virtual void SelectTimeRange(const std::string& resource, TDateTime start, TDateTime end);
    virtual void RefreshItems() {}

signals:
    // An item created by typing.
    void ItemInserted(kx::TSPPlanItem* item);
    // A view recomputed its range.
    void ViewChanged();
    // Saving an item failed (the item has its saved values back).
    void ItemSaveFailed(const QString& message);

protected:
    virtual void AfterLayout() {}
    // Keeps a strip of this height at the bottom out of the areas (the
    // timeline's own horizontal scroll bar lies there).
    void SetBottomReserve(int height);
    int BottomReserve() const { return bottomReserve_; }
    virtual void ItemsChanged();
    virtual void FilterChanged() { ItemsChanged(); }
    virtual void ClockFormatChanged() {}
    virtual void DateTextSourceChanged() { update(); }
    // True when the host drew the item or cell itself.
    bool DoDrawItem(QPainter& p, const TSPPlanItem* item, const QRect& itemRect, const QRect& clip, bool before,
                    bool after);
    bool DoDrawCell(QPainter& p, int col, int row, const QRect& cellRect, bool selected);
    virtual void WeekStartChanged() { update(); }
    virtual void LayoutChanged();
    virtual void DoInsertItem(TSPPlanItem* item) { emit ItemInserted(item); }
    // A line of horizontal scrolling for the auto-scroll: -1 left, 1 right.
    virtual void ScrollHorizontally(int direction) {}

    virtual void CalcPrintLayout(QPainter& p, const QRect& r, bool fit);
    virtual void FitPrintLayout(QPainter& p, const QRect& r) {}
    // Shrinks PrintFont by a point while shrink() holds, never below 4 pt
    // (then the layout clips); the layout is computed after each step.
    void ShrinkPrintFont(QPainter& p, const QRect& r, const std::function<bool()>& shrink);
    struct TPrintColors {
        TColor Back, Header, Text, Line;
    };
    virtual void PrintHeader(QPainter& p, const TPrintColors& c, int page);
    virtual void PrintAllDayArea(QPainter& p, const TPrintColors& c, int page);
    virtual void PrintCorner(QPainter& p, const TPrintColors& c, int page);
    virtual void PrintRuler(QPainter& p, const TPrintColors& c, int page);
    virtual void PrintCells(QPainter& p, const TPrintColors& c, int page);
    virtual void PrintFooter(QPainter& p, const TPrintColors& c, int page);
    TPrintLayout print_;

    // Painting of the areas.
    virtual void PaintBackground(QPainter& p, const QRect& r);
    virtual void PaintHeader(QPainter& p, const QRect& r);
    virtual void PaintAllDayArea(QPainter& p, const QRect& r);
    virtual void PaintCorner(QPainter& p, const QRect& r);
    virtual void PaintRuler(QPainter& p, const QRect& r);
    virtual void PaintCells(QPainter& p, const QRect& r);
    virtual void PaintFooter(QPainter& p, const QRect& r);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool event(QEvent* event) override;
    bool focusNextPrevChild(bool next) override { return false; }

    // Saves the item; a failure goes to ItemSaveFailed, never further.
    bool SaveItem(TSPPlanItem* item);
    void InvalidateCells();
    // The planner that dragged mime (alive), else nullptr.
    static TSPBasePlanner* PlannerOf(const QMimeData* mime);
    bool DragPreviewActive() const { return dragSource_ != nullptr; }

    std::vector<TSPPlanItem*> selectedItems_;
    TSPPlanItem* hotItem_ = nullptr;

private:
    void OnSourceChanged();
    void UpdateScrollBar();
    void ResolveClockFormat();
    void StoreLineCount(int& field, int value);
    int LinearIndex(int col, int row) const;
    bool StepCell(int key, int& col, int& row) const;
    void SelectItemOnPress(TSPPlanItem* item, Qt::MouseButton button, Qt::KeyboardModifiers mods, int part);
    void ResizeTo(int col, int row);
    void StartDragIfMoved(QMouseEvent* event);
    void Click();
    void ClearItemSelection();
    bool HandleDragOver(QDropEvent* event, bool entering);
    void ClearDragPreview();
    void DropItems(TSPBasePlanner* from, int col, int row);
    void CancelResize();
    void UpdateCursor(const QPoint& pos);
    void TypeNewItem(const QString& text);
    // Whether the key types a new item's text, and whether the planner
    // handles the key itself rather than a shortcut.
    bool TypesNewItem(const QKeyEvent& event) const;
    bool OwnsKey(const QKeyEvent& event) const;
    bool ShowItemHint(QHelpEvent* event);

    TSPPlannerLink link_;
    TSPPlannerResources resources_;
    std::vector<TSPPlannerColumn> columns_;
    std::vector<int> rowHeights_{0}, rowTops_{0};
    QScrollBar* scrollBar_ = nullptr;
    TSPGroupBy groupBy_ = grResource;
    TSPWeekStart weekStart_ = wsMonday;
    TColor backgroundColor_ = 0x0000FFFF;
    TSPClockFormat clockFormat_ = cfLocaleDefault;
    int clockHours_ = 24;
    uint8_t filter_ = kSPFilterAll;
    bool filtered_ = false;
    std::string filterText_, filterResource_;
    int textHeight_ = 0, charWidth_ = 0;
    int bottomReserve_ = 0;
    TSPDateTextSource* dateTexts_ = nullptr;
    int headerLines_ = 0, allDayLines_ = 0, footerLines_ = 0, rulerWidth_ = 0;
    bool autoSizeRows_ = false;
    int rowHeight_ = 0;
    int topRow_ = 0;
    TSPCellRange selection_;
    int anchorCol_ = 0, anchorRow_ = 0, curCol_ = 0, curRow_ = 0;
    int downCol_ = -1, downRow_ = -2;
    int resizeMode_ = 0, downPart_ = 0;
    QPoint downPos_;
    bool dragStarted_ = false;
    bool afterDoubleClick_ = false;
    TSPPlanItem* pendingEdit_ = nullptr;
    QTimer editTimer_;
    QTimer autoScrollTimer_;
    TSPInplaceEdit* editor_ = nullptr;
    TSPPlanItem* editedItem_ = nullptr;
    bool editedIsNew_ = false;
    TDateTime dragStartTime_ = 0;
    TSPBasePlanner* dragSource_ = nullptr;
    TDateTime dragDelta_ = 0, dragDayDelta_ = 0, dropStart_ = 0, dropEnd_ = 0;
    std::string dropResource_;
};

}  // namespace kx
