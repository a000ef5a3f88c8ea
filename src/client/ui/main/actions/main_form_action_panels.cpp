// The main window's part in the navigation pages' action panels (kept by
// TActionPanels): they follow the active session, and a click on an entry
// runs its request, its shortcut, its plug-in event or the window's action.
#include <QAction>

#include "client/core/caches/shortcut_list.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/ex_info_panel.h"
#include "client/ui/main/actions/action_panel_items.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/main_form.h"
#include "client/ui/framework/selection_source.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

void TfrmMain::CreateActionPanels() {
    TActionPanels& panels = *actionPanels_;
    panels.FindSession = [this](const TKartexOpenDatabase* session) {
        return openDatabases_ ? openDatabases_->FindSession(session) : nullptr;
    };
    panels.ActionImages = [this]() -> const TImageList* { return dm_ ? &dm_->ilActions : nullptr; };
    panels.OnNewObject = [this](TKartexOpenDatabase& session, const TKX_ExInfo& entry) {
        const std::optional<TRPL_KEY> parent = NewObjectParent(session);
        paNewObjectsActionClick(session, entry, parent ? &*parent : nullptr);
    };
    panels.OnFilter = [this](const TKX_ExInfo& entry) { paFiltersActionClick(entry); };
    panels.OnReport = [this](const TKX_ExInfo& entry) { ButtonsActionClick(entry); };
    panels.OnAction = [this](QAction* action) { paActionsActionClick(action); };
}

TKartexOpenDatabase* TfrmMain::PanelsSession() const { return actionPanels_ ? actionPanels_->OpenSession() : nullptr; }

const TKX_ExInfo* TfrmMain::PanelEntry(const QAction* action) const {
    return actionPanels_ ? actionPanels_->Entry(action) : nullptr;
}

void TfrmMain::ButtonsGetActionProperties(QAction* action, std::string& caption, std::string& hint,
                                          std::string& category, int& visible, int& order) {
    TActionPanels::ActionProperties(action, caption, hint, category, visible, order);
}

QIcon TfrmMain::ButtonsGetActionImage(QAction* action) { return actionPanels_->ActionImage(action); }

void TfrmMain::FillActionPanels(TKartexOpenDatabase* session) { actionPanels_->Fill(session); }

QIcon TfrmMain::PanelEntryImage(const TKX_ExInfo& entry) { return actionPanels_->EntryImage(entry); }

std::optional<TRPL_KEY> TfrmMain::NewObjectParent(TKartexOpenDatabase& session) {
    // The focused object of the session's objects window, else the filters window's focused item.
    if (const auto* objects = dynamic_cast<const ISelectionSource*>(FindChildWindow("TfrmObjects4", session.Connection)))
        if (const std::optional<TFocusedObjectRow> row = objects->FocusedObjectRow()) return row->Key;
    return FocusedFilterItem ? FocusedFilterItem(session) : std::nullopt;
}

void TfrmMain::paActionsActionClick(QAction* action) {
    if (ExInfoOfAction(action) && !PanelEntry(action)) return;
    const TKX_ExInfo* entry = PanelEntry(action);
    if (!entry) {
        if (!action || !action->isVisible()) return;
        UpdateSelectionActions();
        if (action->isEnabled()) action->trigger();
        return;
    }
    switch (entry->Kind) {
    case eikSML:
        if (!entry->ShortCut) return;
        CurrentShortCut = entry->ShortCut;
        RunShortCut(*entry->ShortCut);
        return;
    case eikPLG: {
        TKartexOpenDatabase* session = PanelsSession();
        std::string errorText;
        if (session && session->ExInfo && session->ExInfo->RunPlugInEvent(*entry, errorText) != 0)
            MessageBox(errorText, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, {});
        return;
    }
    default: {
        std::unique_ptr<TOMS_Request> request = UserFormActionRequest(*entry);
        ExecuteRequest(request);
    }
    }
}

}  // namespace kx
