// Editing a cell's text in place and dragging an item within the sheet:
// to another row it moves by the difference of the rows' starts (its time
// of day kept), to another column it takes that column's group.
#include <QDropEvent>
#include <QMimeData>

#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_source.h"
#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

namespace {

// Marks a drag as coming from a sheet cell. Only the presence of the format is tested; the dragged
// item itself is read from the focused cell.
constexpr const char* kSheetCellMime = "application/x-kx-timesheet-cell";

void SaveSheetItem(TTSPlanItem& item) {
    try {
        item.Save();
    } catch (const std::exception&) {
        // Save has put the saved values back.
    }
}

}  // namespace

void TTimeSheetSheet::BindEditing() {
    vstSheet->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                      std::shared_ptr<IVTEditLink>& link) {
        const TTSPlanItem* item = CellItem(node, column);
        // Leaving link unset means no editor, as for an empty cell or when CanEdit refuses.
        // Without a CanEdit callback, editing is allowed.
        if (item && (!CanEdit || CanEdit())) link = TStringEditLinkEx::Create(clWindow, false, item->Text());
    };
    vstSheet->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
        TTSPlanItem* item = CellItem(node, column);
        // Unchanged text ends here, so leaving the editor without a change neither saves nor
        // announces anything.
        if (!item || item->Text() == text) return;
        item->SetText(text);
        SaveSheetItem(*item);
        if (OnItemsChanged) OnItemsChanged();
    };
    connect(vstSheet, &QTreeView::doubleClicked, this, [this] {
        if (OnDblClick) OnDblClick();
    });
    vstSheet->setDragEnabled(true);
    vstSheet->viewport()->setAcceptDrops(true);
    // In a scroll area the drag events arrive at the viewport, so the filter sits there and not on
    // the tree.
    vstSheet->viewport()->installEventFilter(this);
    vstSheet->OnCreateDragData = [this]() -> QMimeData* {
        // An empty cell yields no data, and so nothing to drag.
        if (!FocusedSheetItem()) return nullptr;
        auto* data = new QMimeData;
        data->setData(kSheetCellMime, "1");
        return data;
    };
}

void TTimeSheetSheet::EditFocusedCell() {
    if (PVirtualNode node = vstSheet->FocusedNode()) vstSheet->EditNode(node, vstSheet->FocusedColumn());
}

void TTimeSheetSheet::CancelEdit() {
    if (vstSheet->IsEditing()) vstSheet->CancelEditNode();
}

// Takes over drag enter, move and drop entirely: DragMove and Drop return true even when they
// refuse, which keeps the tree's own drop handling out. A leave event only ends the drag display
// and travels on.
bool TTimeSheetSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstSheet->viewport()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: return DragMove(static_cast<QDropEvent*>(event));
        case QEvent::Drop: return Drop(static_cast<QDropEvent*>(event));
        case QEvent::DragLeave:
            if (OnDragEnd) OnDragEnd();
            return false;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool TTimeSheetSheet::DropTarget(QPoint at, PVirtualNode& row, int& column) const {
    row = vstSheet->NodeAt(at);
    column = vstSheet->columnAt(at.x());
    // The dragged item is the one in the focused cell, so the focus must stay on it during the
    // drag. A point beyond the last row or column gives no target.
    return row && column >= 0 && RowOf(row) && FocusedSheetItem();
}

bool TTimeSheetSheet::DragMove(QDropEvent* event) {
    PVirtualNode row = nullptr;
    int column = -1;
    if (!event->mimeData()->hasFormat(kSheetCellMime) || !DropTarget(event->position().toPoint(), row, column)) {
        event->ignore();
        return true;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The difference is in days, as TDateTime counts them: from the row of 3 May to that of 7 May
    // it is 4, and in a year sheet from January to March 59, or 60 in a leap year. The focused
    // node is known to exist because DropTarget found its item.
    const TDateTime delta = RowOf(row)->Start - RowOf(vstSheet->FocusedNode())->Start;
    if (OnDragOver) OnDragOver(*FocusedSheetItem(), delta, vstSheet->viewport()->mapToGlobal(event->position().toPoint()));
    return true;
}

bool TTimeSheetSheet::Drop(QDropEvent* event) {
    // Called before the drop is judged, so the drag display ends for refused drops as well.
    if (OnDragEnd) OnDragEnd();
    if (!event->mimeData()->hasFormat(kSheetCellMime) || !DropAt(event->position().toPoint())) {
        event->ignore();
        return true;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    return true;
}

bool TTimeSheetSheet::DropAt(QPoint viewportPoint) {
    PVirtualNode target = nullptr;
    int column = -1;
    if (!DropTarget(viewportPoint, target, column)) return false;
    PVirtualNode focused = vstSheet->FocusedNode();
    const int focusedColumn = vstSheet->FocusedColumn();
    TTSPlanItem* item = FocusedSheetItem();
    const TDateTime delta = RowOf(target)->Start - RowOf(focused)->Start;
    // Dropping an item on its own cell counts as accepted but saves and announces nothing.
    if (column == focusedColumn && delta == 0 && target == focused) return true;
    // Null in the column without a group; the item then keeps the resource it has.
    TSPPlannerResource* group = columns_[size_t(column)];
    // The nodes are built anew once the item is saved: the target by its place.
    const bool child = target->Parent && target->Parent != vstSheet->RootNode();
    // For a child row the parent's index is kept, so the place can be found again without touching
    // target.
    const uint32_t targetRoot = child ? target->Parent->Index : target->Index;
    if (TSPCustomSource* source = item->Source()) {
        // The bracket groups the shift and the change of group into one update of the source. An
        // item at 09:30 moved by 2 keeps its 09:30 two days later.
        source->BeginUpdate();
        item->Shift(delta);
        if (group) {
            item->SetResource(group->Name());
            item->SetResourceItem(group);
        }
        source->EndUpdate();
    }
    SaveSheetItem(*item);
    // The handler may rebuild the sheet, so target and focused must not be used from here on.
    if (OnItemsChanged) OnItemsChanged();
    // After a move within the column, the focus goes to the root row of the target, even if the
    // item landed in a child row. The index is checked again because the rebuilt sheet may have
    // fewer rows.
    if (column == focusedColumn && targetRoot < vstSheet->RootNode()->ChildCount()) {
        for (PVirtualNode selected : vstSheet->SelectedNodes()) vstSheet->SetSelected(selected, false);
        PVirtualNode row = vstSheet->RootNode()->Children[size_t(targetRoot)].get();
        vstSheet->SetFocusedNode(row);
        vstSheet->SetSelected(row, true);
    }
    return true;
}

}  // namespace kx
