// The navigation pages' action panels: what their entries show (captions,
// order, images of the extended information or of the main window's
// actions), their filling from the active session's extended information,
// and what a click on an entry runs.
#include <QAction>
#include <QMenu>

#include "client/core/caches/shortcut_list.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/action_panel.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/ex_info_panel.h"
#include "client/ui/main/actions/action_panel_items.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/actions/main_rights.h"
#include "client/ui/picture_icons.h"
#include "client/ui/framework/selection_source.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// The category menus' picture: the class icon of this fixed key.
constexpr TRPL_KEY kCategoryIconKey{0, -40};

}  // namespace

int NaviMenuFixImage(const std::string& action) {
    static const std::pair<const char*, int> kImages[] = {
        {"acClassesN", 28},   {"acJoinClasses", 20}, {"acScriptEditor", 26}, {"acFormDesigner", 15},
        {"acRelations", 21},  {"acProperties", 22},  {"acClasses", 20},      {"acIcons", 16},
        {"acSecurity", 23},   {"acSrvConsole", 18},  {"acSchedTasks", 12},   {"acServerManager", 19},
        {"acImport", 14},     {"acExport", 27},      {"acCrossRoad", 24},    {"acShowMDITabs", 25},
        {"acCloseToTrayOption", 30}, {"acOptions", 13}, {"acEditHomePage", 1}, {"acSchedTasks2", 12},
        {"acPlugInMng", 13},  {"acClassesN2", 28},
    };
    for (const auto& [name, image] : kImages)
        if (action == name) return image;
    return -1;
}

void TfrmMain::CreateActionPanels() {
    FillMenuFixImages(imgs24_MenuFix);
    const std::pair<TActionPanel*, const char*> panels[] = {
        {paNewObjects, "pumNewObjects"}, {paFilters, "pumFilters"}, {paReports, "pumReports"},
        {paActions, "pumActions"},       {paSettings, "pumSettings"}, {paDesign, "pumDesign"},
        {paAdmin, "pumAdmin"},
    };
    for (const auto& [panel, menuName] : panels) {
        auto* menu = new QMenu(panel);
        menu->setObjectName(menuName);
        panel->SetMenu(menu);
        // Every entry has a button of its own; its template's place orders the menu only.
        panel->SetControlButtonGroupByCategory(false);
        panel->OnGetActionProperties = [](QAction* action, std::string& caption, std::string& hint,
                                          std::string& category, int& visible, int& order) {
            ButtonsGetActionProperties(action, caption, hint, category, visible, order);
        };
        panel->OnGetActionImage = [this](TActionPanel&, QAction* action, QIcon& icon) {
            icon = ButtonsGetActionImage(action);
        };
    }
    paNewObjects->OnActionClick = [this](TActionPanel&, QAction* action) {
        const TKX_ExInfo* entry = PanelEntry(action);
        TKartexOpenDatabase* session = PanelsSession();
        if (!entry || !session) return;
        const std::optional<TRPL_KEY> parent = NewObjectParent(*session);
        paNewObjectsActionClick(*session, *entry, parent ? &*parent : nullptr);
    };
    paFilters->OnActionClick = [this](TActionPanel&, QAction* action) {
        if (const TKX_ExInfo* entry = PanelEntry(action)) paFiltersActionClick(*entry);
    };
    paReports->OnActionClick = [this](TActionPanel&, QAction* action) {
        if (const TKX_ExInfo* entry = PanelEntry(action)) ButtonsActionClick(*entry);
    };
    for (TActionPanel* panel : {paActions, paSettings, paDesign, paAdmin})
        panel->OnActionClick = [this](TActionPanel&, QAction* action) { paActionsActionClick(action); };
}

TKartexOpenDatabase* TfrmMain::PanelsSession() const {
    return openDatabases_ ? openDatabases_->FindSession(panelsSession_) : nullptr;
}

namespace {

constexpr const char* kPanelEntryKey = "panelEntryKey";

// What an entry is, to tell it from a later entry at the same address.
QString PanelEntryKey(const TKX_ExInfo& entry) {
    return QString::fromStdString(std::to_string(entry.Kind) + "|" + entry.GetDisplayName() + "|" + entry.Location);
}

}  // namespace

// A click may come after the session read its extended information anew or
// dropped a shortcut's entry: only an entry it still holds is run.
const TKX_ExInfo* TfrmMain::PanelEntry(const QAction* action) const {
    const TKX_ExInfo* entry = ExInfoOfAction(action);
    const TKartexOpenDatabase* session = PanelsSession();
    if (!entry || !session || !session->ExInfo) return nullptr;
    for (int i = 0; i < session->ExInfo->GetCount(); ++i)
        if (&session->ExInfo->GetItem(i) == entry)
            return action->property(kPanelEntryKey).toString() == PanelEntryKey(*entry) ? entry : nullptr;
    return nullptr;
}

void TfrmMain::ButtonsGetActionProperties(QAction* action, std::string& caption, std::string& hint,
                                          std::string& category, int& visible, int& order) {
    const TKX_ExInfo* entry = ExInfoOfAction(action);
    const TPanelItemProperties p = entry || !action ? ExInfoItemProperties(entry)
                                                    : ActionItemProperties(action->text().toStdString(),
                                                                           action->toolTip().toStdString());
    caption = p.Caption;
    hint = p.Hint;
    // A template's location is its place in the panel's menus.
    category = p.Location;
    visible = p.State;
    order = p.Order;
}

QIcon TfrmMain::ButtonsGetActionImage(QAction* action) {
    TKartexOpenDatabase* session = PanelsSession();
    if (!action) {
        if (!session) return {};
        return PictureIcon(session->GetSmallImages(), session->IconImageIndex(kCategoryIconKey));
    }
    if (const TKX_ExInfo* entry = ExInfoOfAction(action)) return PanelEntryImage(*entry);
    if (const int fixed = NaviMenuFixImage(action->objectName().toStdString()); fixed >= 0)
        return imgs24_MenuFix.Image(fixed);
    // Any other action: its own image of the action images, when it names one.
    const QVariant own = action->property("imageIndex");
    return dm_ && own.isValid() && own.toInt() >= 0 ? dm_->ilActions.Image(own.toInt()) : action->icon();
}

void TfrmMain::FillActionPanels(TKartexOpenDatabase* session) {
    panelsSession_ = session;
    const std::pair<TActionPanel*, std::vector<int>> panels[] = {
        {paNewObjects, {eikIFM}}, {paFilters, {eikFLT}}, {paReports, {eikRPT}}, {paActions, {eikACT, eikSML, eikPLG}},
    };
    const TKX_ExInfoList none;
    for (const auto& [panel, kinds] : panels) {
        const TKX_ExInfoList& list = session && session->ExInfo ? *session->ExInfo : none;
        FillActionPanel(list, kinds, panel, [this](const TKX_ExInfo& entry) { return PanelEntryImage(entry); });
        for (const auto& made : panel->Actions())
            if (const TKX_ExInfo* entry = ExInfoOfAction(made->Action))
                made->Action->setProperty(kPanelEntryKey, PanelEntryKey(*entry));
    }
}

QIcon TfrmMain::PanelEntryImage(const TKX_ExInfo& entry) {
    TKartexOpenDatabase* session = PanelsSession();
    if (!session) return {};
    // A shortcut shows its picture of the shortcut list, the rest theirs of the session.
    if (entry.Kind == eikSML) {
        const TKX_ShortCutList* shortCuts = session->GetShortCutList();
        return shortCuts ? PictureIcon(shortCuts->SmallImages, entry.ImageIndex) : QIcon();
    }
    return PictureIcon(session->GetSmallImages(), entry.ImageIndex);
}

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
