// Dragging items within a planner and between planners: the preview while
// they are over a planner and the move or copy on the drop.
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>

#include <cmath>

#include "common/ui/planners/sp_base_planner.h"

namespace kx {

// Carries a drag from the press to the drop, within one planner or between two. The source planner
// records the start of the pressed cell and passes itself along in the mime data. The planner
// under the mouse finds it there, works out the offset to the cell below the pointer and rebuilds
// its items as a preview. On the drop the preview is cleared first, then DropItems computes the
// shift anew and moves or copies the source planner's selected items.
QMimeData* TSPBasePlanner::PrepareDrag() {
    TDateTime start = -1, end = -1;
    GetCellTimes(downCol_, downRow_, start, end);
    dragStartTime_ = start;
    auto* mime = new QMimeData;
    mime->setData(kDragMimeType, QByteArray::number(static_cast<qulonglong>(reinterpret_cast<quintptr>(this))));
    return mime;
}

void TSPBasePlanner::StartDragIfMoved(QMouseEvent* event) {
    if (dragStarted_ || !hotItem_) return;
    const QPoint pos = event->position().toPoint();
    if ((pos - downPos_).manhattanLength() < QApplication::startDragDistance()) return;
    // The part is looked up at the point of the press, not at the current position, which may have
    // left the item by now.
    if (ItemHitPart(hotItem_, downPos_) == ipNone) return;
    // One locked item among the selected ones keeps the whole selection from being dragged.
    for (TSPPlanItem* item : selectedItems_)
        if (item->Locked()) return;
    CancelInplaceEdit();
    dragStarted_ = true;
    auto* drag = new QDrag(this);
    drag->setMimeData(PrepareDrag());
    // exec returns only when the drag has ended, so a drop on this planner is handled before the
    // next line runs.
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    pendingEdit_ = nullptr;
}

bool TSPBasePlanner::HandleDragOver(QDropEvent* event, bool entering) {
    // The old values are kept so that the items are rebuilt only when the preview changes. Moving
    // the mouse within one cell changes nothing.
    const TDateTime oldDelta = dragDelta_, oldDayDelta = dragDayDelta_;
    const std::string oldResource = dropResource_;
    dragDelta_ = dragDayDelta_ = 0;
    dropResource_.clear();
    TSPBasePlanner* from = PlannerOf(event->mimeData());
    dragSource_ = from;
    bool accept = false;
    const QPoint pos = event->position().toPoint();
    int col = -1, row = -2;
    CellAt(pos.x(), pos.y(), col, row);
    if (from && from->SelectedCount() > 0 && IsValidCell(col, row)) {
        accept = true;
        if (GroupBy() != grNone && Resources().Count() > 0) {
            const std::string& first = from->SelectedItems(0)->Resource();
            // In a grouped view all dragged items must share one resource, otherwise the drop is
            // refused.
            for (int i = 0; i < from->SelectedCount(); ++i)
                if (from->SelectedItems(i)->Resource() != first) accept = false;
            const TSPPlannerResource* r = GetCellResource(col, row);
            dropResource_ = r ? r->Name() : std::string();
        }
        if (accept) {
            TDateTime cs = -1, ce = -1;
            GetCellTimes(col, row, cs, ce);
            // Measured from cell to cell, so an item keeps its distance from the cell pressed.
            // From a cell at 10.25 to one at 12.75 the offset is 2.5, and an item starting at 10.5
            // would start at 13.
            dragDelta_ = cs - from->DragStartTime();
            // Whole days only, for all-day items: the same move from 10.25 to 12.75 gives 2.
            dragDayDelta_ = std::trunc(cs) - std::trunc(from->DragStartTime());
            dropStart_ = from->SelectedItems(0)->StartTime() + dragDelta_;
            dropEnd_ = from->SelectedItems(0)->EndTime() + dragDelta_;
        }
    }
    if (!accept) dragDelta_ = dragDayDelta_ = 0;
    // Entering forces a rebuild, because the offset may still be 0 while the source planner is
    // new.
    if (dragDelta_ != oldDelta || dragDayDelta_ != oldDayDelta || dropResource_ != oldResource || entering)
        ItemsChanged();
    return accept;
}

void TSPBasePlanner::ClearDragPreview() {
    // Without a preview there is nothing to take back, so the rebuild is skipped. The fields are
    // reset before it, since the rebuild reads them.
    const bool had = dragSource_ != nullptr;
    dragSource_ = nullptr;
    dragDelta_ = dragDayDelta_ = 0;
    dropResource_.clear();
    if (had) ItemsChanged();
}

void TSPBasePlanner::dragEnterEvent(QDragEnterEvent* event) {
    autoScrollTimer_.start();
    if (HandleDragOver(event, true))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSPBasePlanner::dragMoveEvent(QDragMoveEvent* event) {
    if (HandleDragOver(event, false))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TSPBasePlanner::dragLeaveEvent(QDragLeaveEvent*) {
    autoScrollTimer_.stop();
    ClearDragPreview();
}

void TSPBasePlanner::dropEvent(QDropEvent* event) {
    // Taken from the mime data, because ClearDragPreview below resets dragSource_.
    TSPBasePlanner* from = PlannerOf(event->mimeData());
    autoScrollTimer_.stop();
    ClearDragPreview();
    const QPoint pos = event->position().toPoint();
    int col = -1, row = -2;
    CellAt(pos.x(), pos.y(), col, row);
    if (!from || from->SelectedCount() == 0 || !IsValidCell(col, row) || !Source()) {
        event->ignore();
        return;
    }
    DropItems(from, col, row);
    event->acceptProposedAction();
}

void TSPBasePlanner::DropItems(TSPBasePlanner* from, int col, int row) {
    const TSPPlannerResource* r = GetCellResource(col, row);
    const std::string target = r ? r->Name() : std::string();
    TDateTime cs = -1, ce = -1;
    GetCellTimes(col, row, cs, ce);
    const TDateTime shift = cs - from->DragStartTime();
    const TDateTime dayShift = std::trunc(cs) - std::trunc(from->DragStartTime());
    // A copy of the selection, so the loop does not depend on the source planner's list staying
    // the same while items are saved.
    const std::vector<TSPPlanItem*> dragged = from->selectedItems_;
    const bool grouped = GroupBy() != grNone && Resources().Count() > 0;
    // Items from another source are always copied. Within one source a copy is made only with
    // CopyOnDrop in a grouped view and for another resource. The caller has made sure that dragged
    // is not empty, as front() requires.
    const bool copy = from->Source() != Source() ||
                      (CopyOnDrop && grouped && target != dragged.front()->Resource());
    TSPCustomSource* source = Source();
    source->BeginUpdate();
    for (TSPPlanItem* item : dragged) {
        TSPPlanItem* t = item;
        if (copy) {
            t = source->Add();
            t->Assign(item);
        }
        // When copying, the shift applies to the new item only, so the original keeps its times.
        t->Shift(t->AllDay() && MoveAllDayByDays ? dayShift : shift);
        if (grouped) t->SetResource(target);
        // A copy that could not be saved is deleted again; an item being moved is never deleted
        // here.
        if (!SaveItem(t) && copy) delete t;
    }
    source->EndUpdate();
    pendingEdit_ = nullptr;
}

}  // namespace kx
