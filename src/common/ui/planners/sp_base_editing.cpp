// What a user does to items directly: selecting, resizing an edge, in-place
// editing, creating by typing. A failed save never leaves the event
// handlers: the item has its saved values back and ItemSaveFailed tells.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cmath>
#include <exception>

#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_inplace_edit.h"

namespace kx {
namespace {


}  // namespace

bool TSPBasePlanner::SaveItem(TSPPlanItem* item) {
    try {
        item->Save();
        return true;
    } catch (const std::exception& e) {
        emit ItemSaveFailed(QString::fromUtf8(e.what()));
    } catch (...) {
        emit ItemSaveFailed(QStringLiteral("The item could not be saved"));
    }
    return false;
}

void TSPBasePlanner::SelectItemOnPress(TSPPlanItem* item, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                                       int part) {
    resizeMode_ = 0;
    if (AllowResize) {
        const bool rtl = isRightToLeft();
        if (part == ipLeftEdge) resizeMode_ = rtl ? 2 : 1;
        if (part == ipTopEdge) resizeMode_ = 1;
        if (part == ipRightEdge) resizeMode_ = rtl ? 1 : 2;
        if (part == ipBottomEdge) resizeMode_ = 2;
    }
    const bool right = button == Qt::RightButton;
    if ((mods & Qt::ControlModifier) && resizeMode_ == 0) {
        if (!IsItemSelected(item))
            selectedItems_.push_back(item);
        else if (!right)
            std::erase(selectedItems_, item);
    } else if (!right || resizeMode_ != 0) {
        if (!(mods & Qt::ShiftModifier) || resizeMode_ != 0) selectedItems_.clear();
        if (!IsItemSelected(item)) selectedItems_.push_back(item);
        EndInplaceEdit(true);
    } else if (!IsItemSelected(item)) {
        selectedItems_.assign(1, item);
        EndInplaceEdit(true);
    }
    downPart_ = part;
    anchorCol_ = curCol_ = downCol_;
    anchorRow_ = curRow_ = downRow_;
    SelectCells({downCol_, downRow_, downCol_, downRow_});
    InvalidateCells();
}

void TSPBasePlanner::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (isVisible()) setFocus(Qt::MouseFocusReason);
    downPos_ = pos;
    dragStarted_ = false;
    CellAt(pos.x(), pos.y(), downCol_, downRow_);
    hotItem_ = ItemAt(pos.x(), pos.y());
    if (hotItem_ != editedItem_) EndInplaceEdit(true);
    if (hotItem_) {
        SelectItemOnPress(hotItem_, event->button(), event->modifiers(), ItemHitPart(hotItem_, pos));
    } else if (event->button() == Qt::LeftButton) {
        resizeMode_ = 0;
        downPart_ = 0;
        ClearItemSelection();
        if (IsValidCell(downCol_, downRow_)) {
            curCol_ = downCol_;
            curRow_ = downRow_;
            if (!(event->modifiers() & Qt::ShiftModifier)) {
                anchorCol_ = curCol_;
                anchorRow_ = curRow_;
            }
            SelectCells({anchorCol_, anchorRow_, curCol_, curRow_});
        }
        update();
    }
    QWidget::mousePressEvent(event);
}

void TSPBasePlanner::ResizeTo(int col, int row) {
    TSPPlanItem* item = hotItem_;
    if (!IsValidCell(col, row) || (col == curCol_ && row == curRow_) || item->Locked()) return;
    const TSPPlannerResource* r = GroupBy() != grNone ? GetCellResource(col, row) : nullptr;
    if (r && r->Name() != item->Resource()) return;
    TDateTime cs = -1, ce = -1, rs = -1, re = -1;
    GetCellTimes(col, row, cs, ce);
    GetCellTimes(curCol_, curRow_, rs, re);
    if (resizeMode_ == 1) {
        if (cs <= 0 || cs >= item->EndTime()) return;
        const TDateTime start = item->StartTime() + (cs - rs);
        if (start >= item->EndTime()) return;
        item->SetStartTime(start);
    } else {
        if (ce < 0 || ce <= item->StartTime()) return;
        const TDateTime end = item->EndTime() + (ce - re);
        if (end - item->StartTime() <= kSPOneMs) return;
        item->SetEndTime(end);
    }
    curCol_ = anchorCol_ = col;
    curRow_ = anchorRow_ = row;
    SelectCells({col, row, col, row});
}

void TSPBasePlanner::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->buttons() & Qt::LeftButton) {
        int col = -1, row = -2;
        CellAt(pos.x(), pos.y(), col, row);
        if (!selectedItems_.empty() && CanEdit()) {
            if (resizeMode_ != 0 && hotItem_) {
                downCol_ = col;
                downRow_ = row;
                ResizeTo(col, row);
            } else if (IsValidCell(col, row)) {
                StartDragIfMoved(event);
            }
        } else if (selectedItems_.empty() && IsValidCell(col, row)) {
            curCol_ = col;
            curRow_ = row;
            SelectCells({anchorCol_, anchorRow_, curCol_, curRow_});
        }
    } else if (event->buttons() == Qt::NoButton) {
        TSPPlanItem* hot = ItemAt(pos.x(), pos.y());
        if (hot != hotItem_) {
            hotItem_ = hot;
            QToolTip::hideText();
            InvalidateCells();
        }
        UpdateCursor(pos);
    }
    QWidget::mouseMoveEvent(event);
}

void TSPBasePlanner::mouseReleaseEvent(QMouseEvent* event) {
    if (resizeMode_ != 0 && hotItem_) {
        resizeMode_ = 0;
        SaveItem(hotItem_);
    }
    resizeMode_ = 0;
    if (event->button() == Qt::LeftButton && !afterDoubleClick_ && !dragStarted_) Click();
    afterDoubleClick_ = false;
    QWidget::mouseReleaseEvent(event);
}

void TSPBasePlanner::mouseDoubleClickEvent(QMouseEvent* event) {
    afterDoubleClick_ = true;
    pendingEdit_ = nullptr;
    editTimer_.stop();
    QWidget::mouseDoubleClickEvent(event);
}

void TSPBasePlanner::Click() {
    if (!CanEdit() || selectedItems_.size() != 1 || selectedItems_[0] != hotItem_) return;
    if (downPart_ == ipNone || downPart_ == ipMoveGrip || hotItem_->Locked()) return;
    pendingEdit_ = hotItem_;
    editTimer_.start(QApplication::doubleClickInterval());
}

void TSPBasePlanner::CancelResize() {
    if (resizeMode_ == 0 || !hotItem_) return;
    hotItem_->Cancel();
    resizeMode_ = 0;
}

void TSPBasePlanner::UpdateCursor(const QPoint& pos) {
    Qt::CursorShape shape = Qt::ArrowCursor;
    if (CanEdit() && AllowResize && hotItem_ && !hotItem_->Locked()) {
        const int part = ItemHitPart(hotItem_, pos);
        if (part == ipLeftEdge || part == ipRightEdge) shape = Qt::SizeHorCursor;
        if (part == ipTopEdge || part == ipBottomEdge) shape = Qt::SizeVerCursor;
        if (part == ipMoveGrip) shape = Qt::SizeAllCursor;
    }
    setCursor(shape);
}

// In-place editing.

bool TSPBasePlanner::IsEditing() const { return editor_ && editor_->isVisible() && editedItem_; }

void TSPBasePlanner::StartInplaceEdit(TSPPlanItem* item) {
    if (editedItem_ && item != editedItem_) EndInplaceEdit(true);
    pendingEdit_ = nullptr;
    if (!item || !CanEdit() || !AllowInplaceEdit || item->Locked() || !isVisible()) return;
    const QRect r = GetEditRect(item, downCol_, downRow_);
    if (r.width() <= 0 || r.height() <= 0) return;
    if (!editor_) {
        editor_ = new TSPInplaceEdit(this);
        connect(editor_, &TSPInplaceEdit::Finished, this, [this](bool save) { EndInplaceEdit(save); });
    }
    editedItem_ = item;
    editor_->setGeometry(r);
    editor_->setPlainText(QString::fromStdString(item->Text()));
    editor_->moveCursor(QTextCursor::End);
    editor_->show();
    editor_->setFocus(Qt::OtherFocusReason);
}

void TSPBasePlanner::EndInplaceEdit(bool save) {
    if (!editor_ || !editor_->isVisible() || !editedItem_) return;
    TSPPlanItem* item = editedItem_;
    const bool isNew = editedIsNew_;
    editedItem_ = nullptr;
    editedIsNew_ = false;
    const bool hadFocus = editor_->hasFocus();
    editor_->hide();
    if (save) {
        item->SetText(editor_->toPlainText().toStdString());
        if ((item->Modified() || isNew) && !SaveItem(item) && isNew) delete item;
    } else if (isNew) {
        delete item;
    }
    if (hadFocus && isVisible()) setFocus(Qt::OtherFocusReason);
}

void TSPBasePlanner::TypeNewItem(const QString& text) {
    std::string resource;
    TDateTime start = 0, end = 0;
    if (!GetSelectionRange(resource, start, end)) return;
    bool accept = true;
    if (OnBeforeItemInsert) OnBeforeItemInsert(resource, start, end, accept);
    if (!accept) return;
    TSPCustomSource* source = Source();
    source->BeginUpdate();
    TSPPlanItem* item = source->AddItem(resource, "", start, end, selection_.FirstRow == -1);
    selectedItems_.push_back(item);
    DoInsertItem(item);
    source->EndUpdate();
    if (source->IndexOf(item) < 0) return;
    if (!CanShowItem(item)) {
        delete item;
        return;
    }
    downCol_ = selection_.FirstCol;
    downRow_ = selection_.FirstRow;
    StartInplaceEdit(item);
    if (editedItem_ != item) return;
    editedIsNew_ = true;
    editor_->setPlainText(text);
    editor_->moveCursor(QTextCursor::End);
}

}  // namespace kx
