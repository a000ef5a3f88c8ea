// What the status bar says while the user works in a planner: the selected
// item's time or the selected cells' range after the mouse and keys, the
// range an item is dragged to with the drag hint beside the mouse.
#include <QCursor>
#include <QDropEvent>
#include <QLabel>
#include <QMouseEvent>

#include "client/ui/timesheet/list/timesheet_drag_hint.h"
#include "client/ui/timesheet/list/timesheet_list_rules.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/ui/planners/sp_base_planner.h"

namespace kx {

namespace {

// Hands a planner's events to the window after the planner has had them.
class TPlannerFeedback : public QObject {
public:
    // The planner is the QObject parent, so the filter is deleted together with it and nobody else
    // has to keep the pointer.
    TPlannerFeedback(TfrmTimeSheet* window, TSPBasePlanner* planner)
        : QObject(planner), window_(window), planner_(planner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return watched == planner_ && window_->PlannerEvent(planner_, event);
    }

private:
    TfrmTimeSheet* window_;
    TSPBasePlanner* planner_;
};

}  // namespace

void TfrmTimeSheet::BindPlannerFeedback(TSPBasePlanner* planner) {
    planner->installEventFilter(new TPlannerFeedback(this, planner));
}

// Listed events are delivered to the planner right here and true is returned, so Qt does not
// deliver them a second time. Others return false and take the normal way. The direct call to
// event passes by the event filters, so it does not come back into this method, and it goes
// through QObject because QWidget declares event protected.
bool TfrmTimeSheet::PlannerEvent(TSPBasePlanner* planner, QEvent* event) {
    const QEvent::Type type = event->type();
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::Drop: break;
        default: return false;
    }
    // The planner first: its selection and drag preview are what is shown.
    static_cast<QObject*>(planner)->event(event);
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease) {
        ShowSelectionInfo(planner);
        HideDragHint();
    } else if (type == QEvent::MouseMove) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // buttons() tells what is held during the move, so plain hovering changes nothing. The
        // hint repeats the text of panel 3, which is why ShowSelectionInfo has to run first.
        if (mouse->buttons() & Qt::LeftButton) {
            ShowSelectionInfo(planner);
            ShowDragHint(mouse->globalPosition().toPoint(), StatusPanels[3]->text().toStdString());
        }
    } else if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // With an item selected, keys leave the panel as it is. The two zeros make ShowRangeInfo
        // look up the selected cells itself.
        if (planner->SelectedCount() == 0) ShowRangeInfo(false, 0, 0);
    } else if (type == QEvent::DragEnter || type == QEvent::DragMove) {
        if (planner->DragSourcePlanner()) ShowDragOverInfo(planner, QCursor::pos());
    } else {
        HideDragHint();
    }
    // Runs after the planner has handled the event, when its selection is already the new one.
    acGoToUpdate();
    return true;
}

void TfrmTimeSheet::ShowSelectionInfo(TSPBasePlanner* planner) {
    if (planner->SelectedCount() > 0) {
        // A selected item of another class leaves the panel's text untouched.
        if (const auto* item = dynamic_cast<const TTSPlanItem*>(planner->SelectedItems(0)))
            UpdateStatus(usPanel3, FormatItemTime(*item, false, 0, true));
    } else {
        ShowRangeInfo(false, 0, 0);
    }
}

void TfrmTimeSheet::ShowChosenItemInfo() {
    if (CurrentPage() == tpSheet) {
        // The sheet has no planner, so its own selection handler is run again, if one is set.
        if (Sheet->OnSelectionChanged) Sheet->OnSelectionChanged();
    } else if (TSPBasePlanner* planner = CurrentPlanner()) {
        ShowSelectionInfo(planner);
    }
}

void TfrmTimeSheet::ShowDragOverInfo(TSPBasePlanner* planner, const QPoint& screenPoint) {
    TSPBasePlanner* from = planner->DragSourcePlanner();
    // A drag that did not start in a planner has no item to describe.
    if (!from || from->SelectedCount() == 0) return;
    const auto* item = dynamic_cast<const TTSPlanItem*>(from->SelectedItems(0));
    const TDateTime start = planner->DropStartTime();
    TDateTime end = planner->DropEndTime();
    // The first selected item stands for the whole drag. An all-day item takes exactly one day
    // from the drop start, so a drop at midnight reads as a single date. An item without an end
    // gets end equal to start, which drops both the second time and the duration from the text.
    if (from->SelectedItems(0)->AllDay())
        end = start + 1;
    else if (item && item->NoEnd)
        end = start;
    // The end comes before the start in this parameter list; swapping them would still compile.
    ShowRangeInfo(true, end, start);
    ShowDragHint(screenPoint, StatusPanels[3]->text().toStdString());
}

void TfrmTimeSheet::ShowRangeInfo(bool withDate, TDateTime end, TDateTime start) {
    // Zero for both means that no range was given, and the current view's selection is used
    // instead: the planner's cells, or the sheet's focused rows. The resource is required by the
    // planner's call but not used.
    if (start == 0 && end == 0) {
        bool found = false;
        if (TSPBasePlanner* planner = CurrentPlanner()) {
            std::string resource;
            found = planner->GetSelectionRange(resource, start, end);
        } else if (CurrentPage() == tpSheet) {
            found = SheetSelectionRange(start, end);
        }
        if (!found) return UpdateStatus(usPanel3);
    }
    UpdateStatus(usPanel3, RangeInfoText(withDate, start, end, ClientItemTimeFormats()));
}

void TfrmTimeSheet::ShowDragHint(const QPoint& screenPoint, const std::string& text) {
    ShowTimeSheetDragHint(screenPoint, text);
}

void TfrmTimeSheet::HideDragHint() { HideTimeSheetDragHint(); }

}  // namespace kx
