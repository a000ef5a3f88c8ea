// Closing the window (the question about a modified template), the
// deferred message box, and what the refresh bus asks of the window.
#include <QAction>
#include <QTimer>

#include "client/ui/templates/template_tree_frame.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/sp_base_planner.h"

namespace kx {

// Yes keeps the window until the server confirms the save (CloseAfterSave).
bool TfrmTimeSheet::FormCloseQuery() {
    bool editing = false;
    for (int page = tpDay; page <= tpTimeLine; ++page) {
        TSPBasePlanner* planner = PlannerOfPage(page);
        if (planner->IsEditing()) planner->EndInplaceEdit(true);
        editing = editing || planner->IsEditing();
    }
    if (editing) return false;
    if (!TemplateOpen() || !Modified()) return true;
    switch (AskSave(LangConst("MT_TSCHANGED"))) {
        case IDCANCEL: return false;
        case IDYES:
            closeAfterSave_ = true;
            Editors->SaveTemplate();
            return false;
        default: return true;
    }
}

// The template tree's event after a confirmed upload.
void TfrmTimeSheet::CloseAfterSave() {
    if (!std::exchange(closeAfterSave_, false)) return;
    SetModified(false);
    QTimer::singleShot(0, this, [this] { Close(); });
}

// The message waits for the event or answer being handled to end.
void TfrmTimeSheet::PostMessageText(int kind, const std::string& text, const std::string& detail) {
    pendingMessage_ = {kind, text, detail};
    TimerMsg->start();
}

void TfrmTimeSheet::TimerMsgTimer() {
    TimerMsg->stop();
    if (!pendingMessage_.Text.empty())
        ShowMessage(pendingMessage_.Kind, ReplaceAll(pendingMessage_.Text, "\\n", "\n"), pendingMessage_.Detail);
}

// Changed objects (0, 1, 5, 6, 12) reload the items; one changed record
// (3) only the edited item when it is that one. While data load the event
// comes again later; without a time sheet there is nothing to reload (a
// "later" would keep the event queued for as long as none is open).
void TfrmTimeSheet::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    acRefresh->setEnabled(TemplateOpen() && Connection);
    if (!acRefresh->isEnabled()) {
        status = 0;
        return;
    }
    if (!CanRefresh()) {
        status = 2;
        return;
    }
    status = 1;
    switch (event.Key.Kind) {
        case 0:
        case 1:
        case 5:
        case 6:
        case 12: Refresh(); break;
        case 3:
            if (event.Key.Keys.size() == 1)
                RefreshEditedItem();
            else
                Refresh();
            break;
        default: break;
    }
}

}  // namespace kx
