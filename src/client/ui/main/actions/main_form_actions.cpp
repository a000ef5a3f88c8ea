// The main window's actions that follow the open databases: which of them a
// logged-in database enables, the panels a closed connection empties, the
// session's load state on the progress icon and solutions button, and the
// placement of one window saved alone.
#include <QAction>
#include <QMenu>

#include "client/core/records/client_records.h"
#include "client/core/connections/computer_name.h"
#include "client/core/connections/connection_data.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/core/connections/tmp_connection_request.h"
#include "client/core/caches/user_record_lists.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/library/library_window.h"
#include "client/ui/main/main_form.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/outlook/outlook_sync_form.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {
// Images of the database home-page button: a database is there, or none.
constexpr int kImageDatabase = 3;
constexpr int kImageNoDatabase = 7;
// Load-state bit of the solution list.
constexpr uint16_t kLoadingSolutions = 256;
// Extended-information kinds of the action panel and of the about buttons.
constexpr int kActionKinds[] = {4, 5, 6};
constexpr int kAboutKind = 9;

void SetImage(QAction* action, int index) { action->setProperty("imageIndex", index); }
}  // namespace

int TfrmMain::ImageIndex(const QAction* action) { return action ? action->property("imageIndex").toInt() : -1; }

void TfrmMain::CreateDatabaseActions(QMenu* viewMenu) {
    const auto make = [this](QAction*& action, const char* name) {
        action = new QAction(this);
        action->setObjectName(name);
        addAction(action);
    };
    make(acThemes, "acThemes");
    make(miThemes, "miThemes");
    make(acLibrary, "acLibrary");
    make(acImport, "acImport");
    make(acExport, "acExport");
    make(acOutlookSync, "acOutlookSync");
    make(acLoadTemplates, "acLoadTemplates");
    make(acCRDBHome, "acCRDBHome");
    make(tbCRDBHome, "tbCRDBHome");
    make(miCRDBHome, "miCRDBHome");
    make(bSolutions, "bSolutions");
    make(tbAboutInfo_1, "tbAboutInfo_1");
    make(tbAboutInfo_2, "tbAboutInfo_2");
    make(bnActionSetting, "bnActionSetting");
    make(anProgress, "anProgress");
    connect(acImport, &QAction::triggered, this, [this] { RunImportChooser({}, {}); });
    // The object lists open the same wizard through the hook.
    if (!OutlookSyncWizard()) InstallOutlookSyncWindow();
    // By the range; a synchronisation that changed data reloads the database.
    connect(acOutlookSync, &QAction::triggered, this, [this] {
        TConnectionRec* connection = GetActiveConnection();
        if (connection && ShowOutlookSync(connection, {}, {}, QRect())) RefreshConnectionLater(connection);
    });
    Executor().Services.StartImport = [this](const std::string& plugin, const std::string& params) {
        RunImportChooser(plugin, params);
    };
    // Outlook counts only once the start's probe found it.
    acOutlookSync->setVisible(false);
    for (QAction* action : {acLibrary, acImport, acExport, acOutlookSync, acLoadTemplates, tbCRDBHome, miCRDBHome})
        action->setEnabled(false);
    SetImage(acCRDBHome, kImageNoDatabase);
    for (QAction* action : {tbAboutInfo_1, tbAboutInfo_2, anProgress}) action->setVisible(false);

    // The solution library wizard: one window, brought up again when open.
    BindLangText(acLibrary, LangKey("AC_LIBRARY", "Knihovna řešení"));
    viewMenu->addAction(acLibrary);
    connect(acLibrary, &QAction::triggered, this, [this] {
        auto* library = qobject_cast<TfrmLibrary*>(ShowSingleWindow("TfrmLibrary"));
        if (!library) return;
        if (!library->GetConnection()) library->SetConnection(GetActiveConnection());
        library->show();
        library->raise();
    });
    FormClasses.Register("TfrmLibrary", [this](QWidget* owner, const std::string&) {
        auto* library = new TfrmLibrary(owner);
        library->setWindowFlag(Qt::Window);
        // An import changed the database: its data are read again.
        library->OnImportDone = [this, library](TConnectionRec* connection) {
            // Add-ons reach the common updates folder only of a server on this computer.
            if (connection && IsLocalServerName(connection->Server.str())) StartImportedAddOns(library->ImportedAddOns);
            library->ImportedAddOns.clear();
            if (connection) RefreshConnectionLater(connection);
        };
        return library;
    });
    acWindowSaveDsk = new QAction(this);
    acWindowSaveDsk->setObjectName("acWindowSaveDsk");
    BindLangText(acWindowSaveDsk, LangKey("AC_WINDOWSAVEDSK", "Uložit okno do plochy"));
    viewMenu->addAction(acWindowSaveDsk);
    connect(acWindowSaveDsk, &QAction::triggered, this, [this] { WindowSaveDesktop(); });
    connect(viewMenu, &QMenu::aboutToShow, this, [this] { UpdateActions(); });
    UpdateActions();

    AutoRefreshTimer.setInterval(60000);
    TimerActiveContent.setInterval(5000);
    connect(&AutoRefreshTimer, &QTimer::timeout, this, [this] {
        if (Hooks.AutoRefresh) Hooks.AutoRefresh();
    });
    connect(&TimerActiveContent, &QTimer::timeout, this, [this] {
        TimerActiveContent.stop();
        if (Hooks.ActiveContent) Hooks.ActiveContent();
    });
}

void TfrmMain::UpdateActions() {
    if (!acWindowSaveDsk) return;
    TQVC_Form* active = ActiveChildForm();
    acWindowSaveDsk->setEnabled(active && active->ClassName() != "TfrmUFDForm");
}

void TfrmMain::WindowSaveDesktop() {
    UpdateActions();
    if (!acWindowSaveDsk->isEnabled() || !desktopManager_) return;
    desktopManager_->SaveDesktop(ActiveChildForm(), true);
}

// The library, import, export, Outlook and template actions with the
// database home-page button and its two menu items.
void TfrmMain::SetDatabaseActions(bool enabled) {
    for (QAction* action : {acLibrary, acImport, acExport, acOutlookSync}) action->setEnabled(enabled);
    SetImage(acCRDBHome, enabled ? kImageDatabase : kImageNoDatabase);
    tbCRDBHome->setEnabled(enabled);
    miCRDBHome->setEnabled(enabled);
}

void TfrmMain::EnableDatabaseActions(TConnectionRec& connection) {
    // A common database alone leaves them as they were.
    SetDatabaseActions(acLibrary->isEnabled() || !connection.IsCommon);
    acLoadTemplates->setEnabled(true);
}

void TfrmMain::UpdateDatabaseActions(TConnectionRec& connection) {
    if (TKartexOpenDatabase* session = SessionOf(&connection, false); session && session->ValueFlags.size())
        SaveObjPropValueFlags(session->ValueFlags, UserFile(ConnectionFileName(&connection) + ".pfv"));
    TfrmConnections* frame = Connections();
    const bool anyLoggedIn = frame && frame->GetActiveConnection();
    SetDatabaseActions(anyLoggedIn);
    acLoadTemplates->setEnabled(anyLoggedIn);
}

void TfrmMain::CurrentDatabaseChanged(TConnectionRec& connection) {
    if (Stopping()) return;
    if (connection.LoginState == lsLoggedIn)
        if (TKartexOpenDatabase* session = SessionOf(&connection); session && session->Active &&
                                                                    Hooks.CurrentDatabaseChanged)
            Hooks.CurrentDatabaseChanged(session);
    FollowActiveSession(false);
    UpdateActions();
}

void TfrmMain::ClearDatabasePanels() {
    if (Hooks.ClearDatabasePanels) Hooks.ClearDatabasePanels(!Connections() || !Connections()->GetActiveConnection());
    bnActionSetting->setVisible(true);
    tbAboutInfo_1->setVisible(false);
    tbAboutInfo_2->setVisible(false);
    update();
}

void TfrmMain::SessionLoadStateChange(TKartexOpenDatabase&, uint16_t added, uint16_t removed) {
    // Nothing loading any more: the progress icon stops.
    if (added == 0) anProgress->setVisible(false);
    if (removed & kLoadingSolutions) bSolutions->setEnabled(true);
    // The user's rights are in: the status bar names them.
    if (removed & slDbInfo) UpdateStatusBar(1, StatusText(3));
    // The icon library is in: user forms show the icons they waited for.
    if (removed & slIcons)
        for (TQVC_Form* form : ChildForms())
            if (auto* userForm = qobject_cast<TfrmUFDForm*>(form)) RefreshUserFormIcons(*userForm);
}

void TfrmMain::AfterLoadExInfo(TKartexOpenDatabase* session) {
    if (Stopping() || !session || !openDatabases_->FindSession(session)) return;
    if (Hooks.ExtendedInfoLoaded) Hooks.ExtendedInfoLoaded(session);
    // A 4.x session's views and panel entries come with its extended
    // information; panels of a session that read it anew hold stale entries.
    FollowActiveSession(true);
    const auto count = [session](int kind) { return session->ExInfo ? session->ExInfo->GetKindCount(kind) : 0; };
    int actions = 0;
    for (int kind : kActionKinds) actions += count(kind);
    bnActionSetting->setVisible(actions == 0);
    tbAboutInfo_1->setVisible(count(kAboutKind) > 0);
    tbAboutInfo_2->setVisible(count(kAboutKind) > 0);
}

// At closing every one-shot request lets its connection go, last first; a
// failing one does not keep the others.
void TfrmMain::ReleaseTmpRequestsForGood() {
    std::vector<TTmpConnectionRequest*>& list = TmpRequestsList();
    for (size_t i = list.size(); i-- > 0;) {
        if (i >= list.size() || !list[i]) continue;
        try {
            list[i]->SetConnection(nullptr);
        } catch (...) {
        }
    }
}

}  // namespace kx
