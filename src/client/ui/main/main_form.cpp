/*
 * Builds the client's main window, carries it through a start driven by timers and takes it apart
 * in a fixed order. The constructor sets up the executor, menus, desktop manager, window classes
 * and session list. The first show loads the connections window and starts TimerWait, whose tag
 * picks the next step: options, the start command, then logins at start. Closing saves the user's
 * lists and the desktop before windows lose their connections and sessions end. Destruction frees
 * the child windows, then the sessions, then the connections window. The flags created_, closing_
 * and destroyed_ keep these phases from running early or twice.
 */
#include "client/ui/admin/schema/icons_window.h"
#include "client/ui/admin/recycle/recycle_bin.h"
#include "client/ui/admin/security/security_manager3.h"
#include "client/ui/admin/security/security_manager4.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/property_list.h"
#include "client/ui/admin/schema/relation_list.h"
#include "client/ui/admin/schema/relation_editor.h"
#include "client/ui/designer/window/ufd_design_window_install.h"
#include "client/ui/filters/filters_window_install.h"
#include "client/ui/options/temp_files.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/windows/window_tabs.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/joins/join_classes_window.h"
#include "client/ui/views/view_tree_window.h"

#include <QAction>
#include <QToolBar>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

#include "client/core/records/client_records.h"
#include "client/ui/framework/owned_window.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/connections/connection_data.h"
#include "client/core/options/ini_saver.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/progress_manager.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/plugins/script_cache.h"
#include "client/core/plugins/trusted_files.h"
#include "client/core/caches/user_record_lists.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/connections/errors_list_form.h"
#include "client/ui/connections/input_line_dialog.h"
#include <QComboBox>
#include <QMenu>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/homepage/hp_editor.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/plughost/main_form_pickers.h"
#include "client/ui/main/session/main_form_reminders.h"
#include "client/ui/selections/locks_window.h"
#include "client/ui/selections/selections_window.h"
#include "client/ui/main/actions/main_form_tools.h"
#include "client/ui/main/actions/views_menu.h"
#include "client/ui/main/plughost/plugin_host_requests.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/scripting/script_catalogue.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/components/component_factory_state.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/lang_texts.h"
#include "client/core/net/event_wait.h"

namespace kx {

// 0 shows the main tool bar, another value the navigation panel; ApplyInterfaceStyle sets it and
// switches the two.
uint8_t InterfaceStyle = 0;

namespace {
// Set at the start of FormCreate and taken back in FormDestroy, so frmMain() gives null before and
// after the window's life.
TfrmMain* g_main = nullptr;
}  // namespace

TfrmMain* frmMain() { return g_main; }

// Accepts null, which counts as not connected.
bool IsConnectedRec(const TConnectionRec* rec) { return rec && IsConnected(rec->Socket.get()); }

TfrmMain::TfrmMain(std::vector<std::string> args, QWidget* parent)
    : TQVC_Form(parent, true), args_(std::move(args)) {
    setObjectName("frmMain");
    setWindowTitle("Kartex4");
    KeepWindowsAboveMain(*this);
    clock_.start();
    // The boxes are replaceable function members. They are set before FormCreate, which may
    // already have to report folders that could not be created.
    MessageBox = [](const std::string& text, const std::string& caption, int flags, const std::string& detail) {
        return MsgBox(text, caption, flags, detail);
    };
    ExceptionBox = [](const std::string& text, const std::string& detail) {
        MsgBox(text, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, detail);
    };
    // These timers repeat, so a handler that should run once has to stop its timer itself, as
    // TimerWaitTimer does on entry.
    for (QTimer* timer : {&TimerWait, &TimerMsg, &TimerStartDsk, &TimerDskAfterLoad, &TimerDBOpened, &TimerPM})
        timer->setSingleShot(false);
    TimerWait.setInterval(50);
    TimerMsg.setInterval(250);
    TimerStartDsk.setInterval(100);
    TimerDskAfterLoad.setInterval(100);
    TimerDBOpened.setInterval(250);
    TimerPM.setInterval(250);
    TimerThemesFilter.setInterval(50);
    connect(&TimerWait, &QTimer::timeout, this, [this] { TimerWaitTimer(); });
    connect(&TimerMsg, &QTimer::timeout, this, [this] { TimerMsgTimer(); });
    connect(&TimerStartDsk, &QTimer::timeout, this, [this] { TimerStartDskTimer(); });
    connect(&TimerDskAfterLoad, &QTimer::timeout, this, [this] { TimerDskAfterLoadTimer(); });
    connect(&TimerDBOpened, &QTimer::timeout, this, [this] { TimerDBOpenedTimer(); });
    connect(&TimerThemesFilter, &QTimer::timeout, this, [this] { AfterThemeFilterChange(TimerThemesFilter.Database); });
    // The executor comes before InstallLinkHandling, which writes into its services, and before
    // FormCreate, whose windows send their commands to it.
    executor_ = std::make_unique<TCommandExecutor>(*this);
    executor_->Install();
    InstallLinkHandling();
    FormCreate();
}

// DoClosing is called here for a window destroyed without having been closed; after a normal close
// it returns at once. The link handler goes first so that no navigation reaches a window being
// taken down.
TfrmMain::~TfrmMain() {
    BeginDestroy();
    RemoveLinkHandling();
    DoClosing();
    FormDestroy();
}

// ------------------------------------------------------------------ creation

void TfrmMain::FormCreate() {
    // Set before the rest is built, so that code called from here on already finds the window
    // through frmMain().
    g_main = this;
    // The other windows forward their help, requests and window events here.
    SetMainFormHost(this);
    // Requesters given no manager of their own show their work in the main status bar.
    SetMainProgressManager(ProgressManager.get());
    // Folders of the user; start-up goes on without the ones that fail.
    const std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData);
    // Failures are collected so that the user gets one box naming the folders concerned.
    std::string failed;
    for (const std::string& folder : {common + "Bin/", common + "Langs/", ClientFolders().CommonPlugInsFolder})
        if (!ForceFolder(folder)) failed += folder + "\r\n";
    if (!failed.empty())
        MessageBox("Nepodařilo se vytvořit uživatelské adresáře,\r\npoužijte jiný uživatelský účet.\r\n\r\n" + failed,
                   LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, {});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    menuBar_ = new QMenuBar(this);
    // The component MainMenu, as plug-ins name it in the menu text they merge.
    menuBar_->setObjectName("MainMenu");
    TComponentState::Ensure(menuBar_, "TMainMenu");
    // Menus are created without text and BindLangText supplies it. A menu needs "title" named as
    // the property to fill; the actions below do without that argument.
    QMenu* miDatabases = menuBar_->addMenu(QString());
    BindLangText(miDatabases, LangKey("MI_DATABASES", "Databáze"), "title");
    acConnections = miDatabases->addAction(QString());
    BindLangText(acConnections, LangKey("AC_CONNECTIONS", "Připojení k databázím"));
    acConnections->setObjectName("acConnections");
    connect(acConnections, &QAction::triggered, this, [this] {
        // The connections window may not exist, for instance when its first load failed; the
        // desktop manager is then asked to load it again.
        if (!frmConns_) {
            if (desktopManager_) desktopManager_->Load("TfrmConns");
            return;
        }
        if (frmConns_->isMinimized()) frmConns_->showNormal();
        BringFormToTop(frmConns_);
    });
    pumOpenDB_ = miDatabases->addMenu(QString());
    BindLangText(pumOpenDB_, LangKey("MI_OPENDB", "Otevřít databázi"), "title");
    pumOpenDB_->setObjectName("pumOpenDB");
    // Filled on opening, so the menu shows the databases as they are at that moment.
    connect(pumOpenDB_, &QMenu::aboutToShow, this, [this] { FillOpenDatabaseMenu(); });
    QMenu* miView = miView_ = menuBar_->addMenu(QString());
    BindLangText(miView, LangKey("MI_VIEW", "Zobrazit"), "title");
    viewsMenu_ = new TViewsMenu(*miView_, *this);
    viewsMenu_->OnShow = [this](QAction* item) { UniversalViewShow(item); };
    mi_RTM_Style = miView->addAction(QString());
    mi_RTM_Style->setObjectName("mi_RTM_Style");
    connect(mi_RTM_Style, &QAction::triggered, this, [this] {
        ApplyInterfaceStyle(InterfaceStyle == 0 ? 1 : 0);
        // The panel interface's own actions (the desktop link) follow the switch.
        if (TKartexOpenDatabase* session = ActiveSession()) setSecurity2(session, session->GetSecurityLevel());
    });
    acSaveDesktop = miView->addAction(QString());
    BindLangText(acSaveDesktop, LangKey("AC_SAVEDESKTOP", "Uložit plochu jako..."));
    acSaveDesktop->setObjectName("acSaveDesktop");
    connect(acSaveDesktop, &QAction::triggered, this, [this] {
        // The dialog starts with the current desktop's name and edits it in place; the desktop is
        // saved only if the dialog is confirmed.
        std::string name = desktopManager_->DesktopName();
        if (InputLineDialog(acSaveDesktop->text().toStdString(), LangConst("IND_SAVEDESKTOPDESCR", "Název plochy:"),
                            name, {}, this))
            SaveDesktopAs(name);
    });
    CreateDatabaseActions(miView);
    CreateModuleActions(miView);
    pumChooseSrcDB_ = new QMenu(this);
    pumChooseSrcDB_->setObjectName("pumChooseSrcDB");
    layout->setMenuBar(menuBar_);
    CreateNavigation(*layout);
    InstallNaviResizeHandlers();
    CreateWindowTabs(*layout);
    CreateCrossRoadPanel(*layout);
    statusBar_ = new QStatusBar(this);
    // Four panels, of which the last has stretch 1 and takes the width that the others leave.
    // UpdateStatusBar is given these positions, such as 2 for the progress of the start.
    for (int i = 0; i < 4; ++i) {
        statusPanels_.push_back(new QLabel(statusBar_));
        statusBar_->addWidget(statusPanels_.back(), i == 3 ? 1 : 0);
    }
    layout->addWidget(statusBar_);
    CreateLanguageWindowsHelp();
    // The progress label has no state of its own: it follows the visibility of the action, which
    // the rest of the code switches.
    QLabel* progress = &windowTabs_->Progress();
    connect(anProgress, &QAction::visibleChanged, progress, [this, progress] { progress->setVisible(anProgress->isVisible()); });
    ApplyMDITabLayout();

    // created_ is still false here, so the style is applied without refitting maximised windows.
    ApplyInterfaceStyle(InterfaceStyle);
    dm_ = std::make_unique<TfrmDM>();
    acThemes->setVisible(true);
    acThemes->setEnabled(true);
    acThemes->setShortcut({});
    miThemes->setVisible(true);
    scrFuncDm_ = new Tscr_func_dm(this);
    CopyStartFiles();

    // The desktop manager reports back through these callbacks. They are set before FormShow makes
    // the first load, so that the connections window passes through them as well.
    desktopManager_ = std::make_unique<TDesktopManager>(this);
    desktopManager_->SetMainWindow(this);
    desktopManager_->BeforeCloseForm = [this](TDesktopManager&, QWidget* f, bool& allow) { DskBeforeCloseForm(f, allow); };
    desktopManager_->BeforeLoadForm = [this](TDesktopManager&, const std::string& name, QWidget*& f, int) {
        DskBeforeLoadForm(name, f);
    };
    desktopManager_->OnDefaultLoadForm = [this](TDesktopManager&, QWidget* f) { DskDefaultLoadForm(f); };
    desktopManager_->AfterLoadForm = [this](TDesktopManager&, QWidget* f) { DskAfterLoadForm(f); };
    desktopManager_->OnGetFormSection = [this](TDesktopManager&, QWidget* f, std::string& s) { DskGetFormSaveSection(f, s); };
    desktopManager_->OnSaveSpecial = [this](TDesktopManager&, TIniDocument& ini, QWidget* f) { DskSaveSpecial(ini, f); };
    desktopManager_->AfterLoadDesktop = [this](TDesktopManager&) { DskAfterLoadDesktop(); };
    desktopManager_->BeforeLoadDesktop = [this](TDesktopManager&, bool& allow) { DskBeforeLoadDesktop(allow); };
    desktopManager_->SetDirectory(ClientFolders().DesktopsFolder);
    CreateDesktopMenus();
    // Windows are registered under their class names. The same names are written out as text
    // elsewhere, as in the lookups of the selection macros, so a renamed one has to be changed
    // there too.
    FormClasses.Register("TfrmDocForm", [](QWidget* owner, const std::string&) { return CreateDocumentForm(owner); });
    FormClasses.Register("TfrmHPEditor", [](QWidget* owner, const std::string&) { return new TfrmHPEditor(owner); });
    FormClasses.Register("TfrmObjects4", [](QWidget* owner, const std::string&) { return new TfrmObjects4(owner); });
    InstallFiltersWindow(*this);
    FormClasses.Register("TfrmSecurityMng4", [](QWidget* owner, const std::string&) { return new TfrmSecurityMng4(owner); });
    FormClasses.Register("TfrmSecurityMng", [](QWidget* owner, const std::string&) { return new TfrmSecurityMng(owner); });
    FormClasses.Register("TfrmClass", [](QWidget* owner, const std::string&) { return new TfrmClass(owner); });
    // The desktop table knows the classes manager by its older name as well.
    for (const char* name : {"TfrmKxcClasses", "TfrmEvcClasses"})
        FormClasses.Register(name, [](QWidget* owner, const std::string&) { return new TfrmKxcClasses(owner); });
    // The tree reports moved classes through relays, which are attached here because the factory
    // is the one place where the new window is at hand.
    FormClasses.Register("TfrmClasses", [](QWidget* owner, const std::string&) {
        auto* tree = new TfrmClasses(owner);
        tree->OnClassMoved = RelayClassMoved;
        tree->OnClassesMoved = RelayClassesMoved;
        return tree;
    });
    FormClasses.Register("TfrmProperty", [](QWidget* owner, const std::string&) { return new TfrmProperty(owner); });
    FormClasses.Register("TfrmProperties", [](QWidget* owner, const std::string&) { return new TfrmProperties(owner); });
    FormClasses.Register("TfrmRelations", [](QWidget* owner, const std::string&) { return new TfrmRelations(owner); });
    FormClasses.Register("TfrmRelation", [](QWidget* owner, const std::string&) { return new TfrmRelation(owner); });
    FormClasses.Register("TfrmRecycleBin", [](QWidget* owner, const std::string&) { return new TfrmRecycleBin(owner); });
    FormClasses.Register("TfrmIcons4", [](QWidget* owner, const std::string&) { return new TfrmIcons4(owner); });
    FormClasses.Register("TfrmJoinClasses", [](QWidget* owner, const std::string&) { return new TfrmJoinClasses(owner); });
    FormClasses.Register("TfrmSelections4", [this](QWidget* owner, const std::string&) {
        auto* selections = new TfrmSelections4(owner);
        selections->OnRefreshConnection = [this](TConnectionRec* connection) { RefreshConnectionLater(connection); };
        return selections;
    });
    FormClasses.Register("TfrmLocks4", [](QWidget* owner, const std::string&) { return new TfrmLocks4(owner); });
    // The view tree also takes the second argument; the factories written out above ignore it.
    FormClasses.Register("TfrmView_Tree", [this](QWidget* owner, const std::string& detail) {
        TfrmView_Tree* view = CreateViewTreeWindow(owner, detail);
        view->OnExecuteCommand = [this](QObject* sender, const std::string& command, const std::string& params) {
            std::string error;
            return ExecuteCommand(sender, command, params, {}, {}, error, true);
        };
        view->OnDataToReport = [this](const std::string& file, TConnectionRec* connection) {
            ShowDataReport(file, connection);
        };
        return view;
    });
    InstallFormDesigner(*this);
    InstallPickerServices(*this);
    InstallReminderWindows(*this);
    InstallMainTools(*this);
    FillFixedActionPanels();

    // The list gets its folders, language and product before SetOpenDatabases makes it reachable
    // for other code.
    openDatabases_ = std::make_unique<TKartexOpenDatabaseList>();
    openDatabases_->CacheFolder = ClientFolders().CacheFolder;
    openDatabases_->DesktopFolder = ClientFolders().DesktopsFolder;
    // The sessions ask for the language's templates (the database's views) from their first request.
    openDatabases_->LangId = LanguageManager().GetLangID();
    openDatabases_->ProductId = LanguageManager().ProjectName();
    SetOpenDatabases(openDatabases_.get());
    // Sessions come and go, change solution or read their extended information.
    const auto solutionChanged = [this](void* s) { iAfterSolutionChange(static_cast<TKartexOpenDatabase*>(s)); };
    for (const char* event : {"AfterSolutionChange", "AfterChange", "BeforeDelete"})
        openDatabases_->Notifier.AddListener(this, "TfrmMain", solutionChanged, event);
    openDatabases_->Notifier.AddListener(
        this, "TfrmMain", [this](void* s) { AfterLoadExInfo(static_cast<TKartexOpenDatabase*>(s)); },
        "AfterLoadExInfo");
    // The connections window is not loaded yet, so this call fills in the last server, port, alias
    // and user but focuses nothing. FormShow calls it again for the focus.
    LoadLastConnection();

    LoadUserObjectPreviews(UserObjectPreviews(), UserFile("_Previews_.ini"));
    LoadUserObjectTemplates(UserObjectTemplates(), UserFile("_ObjTmpl_.ini"));
    LoadRecordHistory();
    LoadFavourites();
    ReadScriptSearchSettings(TIniDocument::Load(GetProductIniFileName()), KartexConf());
    PlugInHost = std::make_unique<TPlugInHostRequests>(*this);
    // Set last: until then DoClosing returns at once, so a window that is not complete cannot
    // write empty lists over the user's files.
    created_ = true;
}

// Templates, the user's Bin files, desktops and scripts come from the
// installation and the all-users folder; nothing the user has is replaced.
void TfrmMain::CopyStartFiles() {
    const TClientFolders& f = ClientFolders();
    const std::string roaming = GetUserDataFolder(TSpecialFolder::AppData);
    const std::string local = GetUserDataFolder(TSpecialFolder::LocalAppData);
    const std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData);
    // The templates go to two places, the user's local folder and the client's template folder.
    if (DirectoryExistsEx(f.InstallTemplatesFolder)) {
        CopyFilesTreeNewer(f.InstallTemplatesFolder, "*", local + "Templates/", false);
        CopyFilesTreeNewer(f.InstallTemplatesFolder, "*", f.TemplatesFolder, false);
    }
    if (DirectoryExistsEx(common + "Bin/")) CopyFiles(common + "Bin/", "*", roaming + "Bin/", true);
    // The comparison keeps a folder from being copied onto itself when the desktops already live
    // in the roaming folder.
    if (f.DesktopsFolder != roaming + "Desktops/" && DirectoryExistsEx(roaming + "Desktops/"))
        CopyFilesTree(roaming + "Desktops/", "*", f.DesktopsFolder, true);
    if (DirectoryExistsEx(common + "Desktops/")) CopyFilesTree(common + "Desktops/", "*", f.DesktopsFolder, true);
    // The same comparison for scripts, against the all-users folder.
    if (f.CommonScriptsFolder != common + "Scripts/" && DirectoryExistsEx(common + "Scripts/"))
        CopyFilesTree(common + "Scripts/", "*", f.CommonScriptsFolder, true);
    for (const char* mask : {"*.ini", "*.imp", "*.otl"})
        if (DirectoryExistsEx(f.CommonPlugInsFolder)) CopyFiles(f.CommonPlugInsFolder, mask, f.UserPlugInsFolder, true);
}

// The name is simply appended, so DesktopsFolder has to end with its separator.
std::string TfrmMain::UserFile(const std::string& name) const { return ClientFolders().DesktopsFolder + name; }

// ------------------------------------------------------------------ showing

void TfrmMain::showEvent(QShowEvent* event) {
    TQVC_Form::showEvent(event);
    // Qt sends a show event whenever the window is shown again, while the start must run once.
    if (!shownOnce_) {
        shownOnce_ = true;
        FormShow();
        // The work area has its place on the screen only once the window is.
        QTimer::singleShot(0, this, [this] { PlaceEarlyWindows(); });
    }
}

void TfrmMain::FormShow() {
    // A language file error is queued as a start message, so its box waits until the start-up
    // steps are through.
    const std::string& langError = LanguageManager().LastError();
    if (!langError.empty()) AddStartMessage(mtError, LangConst("MT_COMMONERROR", "Chyba"), langError);
    // May stay null when the load fails; that is why users of Connections() test the result.
    frmConns_ = qobject_cast<TfrmConns*>(desktopManager_->Load("TfrmConns"));
    if (TfrmConnections* frame = Connections()) {
        SetConnectionsManager(&frame->Manager());
        frame->OnCreateShortcuts = Hooks.CreateShortCutFromControl;
    }
    LoadLastConnection();
    LoadCommonCode();
    if (TPlugInCache* cache = PlugInCache()) cache->InitForm(this, {});
    // The tag -1 leads to AfterStart on the next tick, after this show event has returned.
    // start(10) also changes the timer's interval, and AfterStart sets it back to 50.
    TimerWaitTag = -1;
    TimerWait.start(10);
}

// Common plug-ins and scripts run with the user's rights: only those that
// the user or root owns and no one else may change are handed on.
void TfrmMain::LoadCommonCode() {
    const TClientFolders& f = ClientFolders();
    // A generic lambda, so that one body serves both hooks whatever their types. The progress
    // text's key doubles as its default text.
    const auto load = [this](const auto& hook, const std::string& folder, const char* progress) {
        std::vector<std::string> refused;
        // Refused files are reported even if no hook is set to load the others.
        const std::vector<std::string> files = TrustedFolderFiles(folder, refused);
        for (const std::string& line : refused)
            AddStartMessage(mtWarning, LangConst(progress, progress), "Not loaded: " + line);
        if (!hook) return;
        UpdateStatusBar(2, LangConst(progress, progress));
        std::vector<std::string> errors;
        // The hook collects its errors in a list, which becomes one start message, so that many
        // broken files do not open many boxes.
        hook(folder, files, errors);
        if (!errors.empty()) {
            std::string detail;
            for (const std::string& e : errors) detail += e + "\r\n";
            AddStartMessage(mtError, LangConst(progress, progress), detail);
        }
        UpdateStatusBar(2, {});
    };
    load(Hooks.LoadScripts, f.CommonScriptsFolder, "PG_LOADINGSCRIPTS");
    load(Hooks.LoadPlugIns, f.CommonPlugInsFolder, "PG_LOADINGPLUGINS");
}

// One timer runs the start-up steps, links, reloads and client updates, one per tick, with the tag
// naming the step. Whoever starts the timer sets the tag first; a plain start means an update.
void TfrmMain::TimerWaitTimer() {
    TimerWait.stop();
    // The timer is stopped and the tag cleared before the step runs, so that a step can set its
    // own successor. Clearing afterwards would lose it.
    const int tag = TimerWaitTag;
    TimerWaitTag = 0;
    if (tag == -1) AfterStart();
    if (tag == 0) RunClientUpdate();
    if (tag == 2) ConnectStartDatabases();
    if (tag == 3) RunStoredAppLink();
    // The connection may have gone meanwhile: only a listed one reloads.
    if (tag == kReloadConnectionStep)
        ReloadConnection(
            ConnectionAtAddress(*this, reinterpret_cast<uintptr_t>(std::exchange(ReloadConnectionTarget, nullptr))));
    if (tag == 7) RunStartCommandStep();
    // The order gives priority: a successor set by the step comes first, then a stored link, then
    // a waiting update.
    RunLinkAfterStep();
    // An update list that came during another step gets the timer next.
    if (!TimerWait.isActive() && ClientUpdate.Pending()) TimerWait.start();
}

// The command line's start command; without one the databases marked for
// login at start connect.
void TfrmMain::RunStartCommandStep() {
    // A hook that returns true has taken over the start, and the marked databases are not
    // connected. False, no hook or an exception leads on to tag 2, which is ConnectStartDatabases.
    try {
        if (Hooks.RunStartCommand && Hooks.RunStartCommand(args_)) return;
    } catch (const std::exception& e) {
        ReportException("RunStartCommand", e);
    }
    TimerWaitTag = 2;
    TimerWait.start();
}

// First step of the start, with tag -1. It reads the options that the later steps depend on and
// hands over to RunStartCommandStep through tag 7.
void TfrmMain::AfterStart() {
    try {
        UpdateStatusBar(2, LangConst("PG_LOADINGOPTIONS", "Načítání nastavení..."));
        ReadSetup();
        // The window may be on its way out by now; then no further step is set up.
        if (Stopping()) return;
        if (!KartexConf().NoOutlookCheck) {
            UpdateStatusBar(2, LangConst("PG_CHECKOUTLOOK", "Kontrola Outlooku..."));
            // Without a hook Outlook counts as unavailable. If the options switch the check off,
            // the earlier value is kept.
            OutlookAvailable = Hooks.CheckOutlook ? Hooks.CheckOutlook() : false;
        }
        acOutlookSync->setVisible(OutlookAvailable);
        // Puts back the interval that FormShow shortened to 10 ms; the calls to start() without a
        // number use it from here on.
        TimerWait.setInterval(50);
        UpdateStatusBar(0, {});
        UpdateStatusBar(2, {});
        StartActiveContent();
        UpdateStatusBar(2, {});
        if (Hooks.ImportShortCutUpdates)
            Hooks.ImportShortCutUpdates(GetUserDataFolder(TSpecialFolder::CommonAppData) + "Updates/Client/");
        // Set at the end, so the start command runs with options and active content already in
        // place.
        TimerWaitTag = 7;
        TimerWait.start();
    } catch (const std::exception& e) {
        ReportException("AfterStart", e);
    }
}

// With A, B and C marked, all three are connected and C gets the focus. Under OneConnection the
// loop ends after A, which then has the focus.
void TfrmMain::ConnectStartDatabases() {
    TfrmConnections* frame = Connections();
    if (!frame) return;
    TConnectionRec* first = nullptr;
    TConnectionRec* last = nullptr;
    for (QTreeWidgetItem* node : frame->AllNodes()) {
        TConnectionRec* rec = frame->RecordOf(node);
        // Server entries group databases and have no login of their own; a node may also come
        // without a record.
        if (!rec || rec->IsServerEntry || !rec->LoginOnStart) continue;
        frame->ConnectDatabase(*rec);
        if (!first) first = rec;
        last = rec;
        if (KartexConf().OneConnection) break;
    }
    if (TConnectionRec* focus = KartexConf().OneConnection ? first : last) frame->FocusDatabase(focus);
}

// Called from FormCreate, and later from the menu item, which passes the other of the two values.
void TfrmMain::ApplyInterfaceStyle(int style) {
    InterfaceStyle = static_cast<uint8_t>(style);
    // The menu item names the style it switches to.
    mi_RTM_Style->setText(ToQString(style == 0 ? LangConst("MI_RTM_STYLE_MENU", "Rozhraní nabídky")
                                               : LangConst("MI_RTM_STYLE_TABS", "Rozhraní záložky")));
    // The two bars exclude each other: 0 shows the tool bar, another value the panel.
    if (tbMainFncs) tbMainFncs->setVisible(style == 0);
    if (dpRTM4A) dpRTM4A->setVisible(style != 0);
    // The work area grew or shrank by the navigation bar: the maximised
    // windows fill it again, or they would cover the bar that came back.
    if (created_) FitMaximisedWindows();
    update();
}

void TfrmMain::FitMaximisedWindows() {
    // The area is taken once for the whole loop, so the windows are fitted to the same rectangle.
    const QRect area = RealClientArea();
    for (TQVC_Form* form : ChildForms())
        if (form->isVisible() && IsAreaMaximized(*form)) MaximizeIntoArea(*form, area);
}

// True from the first line of DoClosing's work on. Longer steps and waits test it in order to give
// up early.
bool TfrmMain::Stopping() const { return closing_ || QCoreApplication::closingDown(); }

// With a start of 100, an end of 250 and a sum of 400 the result is 550. While the end does not
// lie after the start, the current pause counts as 0, which also keeps the unsigned difference
// from wrapping round.
uint32_t TfrmMain::GetUpdatePause() const {
    return (updatePauseEnd_ > updatePauseStart_ ? updatePauseEnd_ - updatePauseStart_ : 0) + updatePauseSum_;
}

void TfrmMain::ResetUpdatePause() { updatePauseStart_ = updatePauseEnd_ = updatePauseSum_ = 0; }

// Only queues the message; TimerMsg shows it once the start-up steps and logins are quiet.
void TfrmMain::AddStartMessage(int kind, const std::string& text, const std::string& detail) {
    startMessages_.push_back({kind, text, detail});
    TimerMsg.start();
}

void TfrmMain::TimerMsgTimer() {
    // The timer keeps running between messages and stops on the first tick that finds the queue
    // empty.
    if (startMessages_.empty()) {
        TimerMsg.stop();
        return;
    }
    // Not while a start-up step runs or a login is busy.
    for (const QTimer* step : {&TimerWait, &TimerDskAfterLoad, &TimerDBOpened, static_cast<QTimer*>(&TimerThemesFilter),
                               &TimerStartDsk})
        if (step->isActive()) return;
    // The timer keeps ticking, so a message held back here is tried again 250 ms later.
    if (Connections() && Connections()->Manager().LoginBusy) return;
    // Taken out of the queue before the box opens. The timer can tick again while the box waits,
    // and the message would otherwise be shown twice.
    const TStartMessage message = startMessages_.front();
    startMessages_.pop_front();
    // The detail goes into the box's own detail part, where a long text is
    // readable in full.
    MessageBox(message.Text,
               LangConst(message.Kind == mtError ? "MT_ERROR" : "MT_WARNING", message.Kind == mtError ? "Chyba" : "Varování"),
               message.Kind == mtError ? MB_ICONERROR : MB_ICONWARNING, message.Detail);
}

// ------------------------------------------------------------------ closing

void TfrmMain::closeEvent(QCloseEvent* event) {
    // The saving runs before the base class handles the event, while the child windows are still
    // open.
    DoClosing();
    TQVC_Form::closeEvent(event);
}

// Returns false if there was nothing to do, because the window is closing already or was not
// completed. The order inside matters: save, detach windows, end sessions, close windows, then
// clear caches.
bool TfrmMain::DoClosing() {
    if (closing_ || !created_) return false;
    // Set before the first step: Stopping() turns true for waits in progress, and NotifyFormClosed
    // no longer saves the desktop for the windows closed below.
    closing_ = true;
    // Names the step under way for the error box. An exception ends the sequence, so the steps
    // after it are skipped.
    std::string step;
    try {
        step = "Save ..";
        SaveUserObjectPreviews(UserObjectPreviews(), UserFile("_Previews_.ini"));
        SaveObjectTemplates();
        SaveRecordHistory();
        SaveFavourites();
        if (Hooks.SaveShortCuts) Hooks.SaveShortCuts();
        step = "SaveDsk ..";
        SaveLastConnection();
        SaveScriptSearchSettings();
        // Has to come while the windows are open and still have their connections; further down
        // they lose both.
        desktopManager_->SaveDesktopAs(kLastDesktop, true);
        // From here on no timer step may start work on windows or sessions that are being taken
        // down.
        StopTimers();
        step = "HideReminders ..";
        if (Hooks.CloseReminderWindows) Hooks.CloseReminderWindows(nullptr);
        step = "AssignNilConnectionToWindows ..";
        // The windows let go of their connections before the sessions are deactivated, so that
        // none is left working with an ended session.
        AssignNilConnectionToWindows(nullptr);
        step = "KOD.Clear ..";
        openDatabases_->DeactivateAll();
        // Stopped a second time, since the detaching and deactivating above can set off code that
        // starts a timer again.
        StopTimers();
        step = "CloseAllWindows ..";
        // ChildForms returns a list of its own, so windows leaving the main window during the loop
        // do not disturb it. The connections window is left out and closed after the others.
        for (TQVC_Form* form : ChildForms())
            if (form != frmConns_) form->close();
        if (frmConns_) frmConns_->CloseForGood();
        step = "PlugInCache ..";
        if (TPlugInCache* cache = PlugInCache()) cache->DeInitForm(this);
        step = "Free ..";
        if (ProgressManager) ProgressManager->EndAll();
        anProgress->setVisible(false);
        step = "TmpRequestsList.Free ..";
        ReleaseTmpRequestsForGood();
        step = "ScriptCache ..";
        ScriptCache().Clear();
        step = "WriteSetup ..";
        // Written late, so that settings changed by the closing windows are included.
        WriteSetup();
        step = "ClearTempFiles ..";
        ClearTempFiles(false, KartexConf().TempLimit);
        step = "CrossRoad ..";
        if (Hooks.CloseCrossRoad) Hooks.CloseCrossRoad();
    } catch (const std::exception& e) {
        ExceptionBox("Closing " + step, e.what());
    }
    // True also after an exception: the closing was carried out as far as it went and is not
    // repeated.
    return true;
}

// A new timer of this window must be added here, or it can fire while the window is closing. The
// cast gives the list one pointer type, as TimerThemesFilter is of a derived class.
void TfrmMain::StopTimers() {
    for (QTimer* timer : {&TimerWait, &TimerMsg, &TimerStartDsk, &TimerDskAfterLoad, &TimerDBOpened, &TimerPM,
                          static_cast<QTimer*>(&TimerThemesFilter), &AutoRefreshTimer, &TimerActiveContent})
        timer->stop();
}

// The script editors' search settings live in Product.ini beside the options;
// only that section is written anew here, the rest of the file stays.
void TfrmMain::SaveScriptSearchSettings() {
    // The folder may not exist yet for a new user, so it is created before the file is written.
    const std::string file = GetProductIniFileName();
    ForceFolder(std::filesystem::path(file).parent_path().string());
    if (scrFuncDm_) scrFuncDm_->SaveSearchOptions(file);
}

// The first start of a user shows the active content after a while, and the
// crossroad reads its settings; a broken Product.ini only skips them.
void TfrmMain::StartActiveContent() {
    try {
        const std::string file = GetProductIniFileName();
        TIniDocument ini = TIniDocument::Load(file);
        // A missing file or entry reads as true and so counts as the first start.
        if (ini.ReadBool("Kartex", "VeryFirstStart", true)) TimerActiveContent.start();
        if (Hooks.LoadCrossRoad) {
            // The hook gets the document itself and may add to it; that is why the file is saved
            // afterwards.
            Hooks.LoadCrossRoad(ini);
            ForceFolder(std::filesystem::path(file).parent_path().string());
            ini.Save(file);
        }
    } catch (...) {
    }
}

void TfrmMain::DeleteChildWindows() {
    // The pointers are guarded: if deleting one window takes another along, that entry turns null,
    // and deleting null does nothing.
    std::vector<QPointer<QWidget>> windows;
    // Takes separate windows only, not the bars and panels inside the main window. The connections
    // window is spared, because the sessions still need its connections.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isWindow() && child != frmConns_.data()) windows.emplace_back(child);
    // A window may take others with it; each goes once.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete it->data();
}

void TfrmMain::FormDestroy() {
    // A second call does nothing, so the steps below may rely on running once.
    if (destroyed_) return;
    destroyed_ = true;
    // Each step has its own catch, so that a failure neither keeps the later ones from freeing
    // their part nor leaves the destructor as an exception.
    const auto guard = [](const std::function<void()>& step) {
        try {
            step();
        } catch (...) {
        }
    };
    // The child windows go first, while the connections that their
    // requesters are registered with still exist.
    guard([this] { DeleteChildWindows(); });
    guard([this] {
        // Plug-in requests work on this window, and the connections manager belongs to the
        // connections window, so both are withdrawn before their objects go.
        PlugInHost.reset();
        SetConnectionsManager(nullptr);
    });
    guard([this] { DestroyWindowTabs(); });
    // The sessions go while their connections still exist: they leave their
    // sockets and name their cache files after them.
    guard([this] {
        // Withdrawn before it is freed, so that code called by the ending sessions does not find a
        // list that is half gone.
        SetOpenDatabases(nullptr);
        openDatabases_.reset();
    });
    // Possible now that the sessions have left their connections.
    guard([this] { delete frmConns_.data(); });
    guard([this] { desktopManager_.reset(); });
    guard([this] {
        delete scrFuncDm_;
        scrFuncDm_ = nullptr;
    });
    guard([this] { dm_.reset(); });
    // The global pointers are cleared only if they still point to this window's objects, so a
    // replacement set in the meantime is kept.
    if (g_main == this) g_main = nullptr;
    if (MainFormHost() == this) SetMainFormHost(nullptr);
    if (MainProgressManager() == ProgressManager.get()) SetMainProgressManager(nullptr);
}

// ------------------------------------------------------------------ user lists

void TfrmMain::LoadLastConnection() {
    const TIniDocument ini = TIniDocument::Load(UserFile("conns.ini"));
    TKartexOpenDatabaseList& list = *openDatabases_;
    list.LastServer = ini.ReadString("LAST", "SERVER", "");
    // The port falls back to 4050 when the file has no entry.
    list.LastPort = ini.ReadString("LAST", "PORT", "4050");
    list.LastAlias = ini.ReadString("LAST", "ALIAS", "");
    list.LastUser = ini.ReadString("LAST", "USER", "");
    list.LastSolId = ini.ReadInteger("LAST", "SOL_ID", 0);
    if (TfrmConnections* frame = Connections())
        if (!list.LastAlias.empty()) frame->FocusDatabase(list.LastServer, list.LastPort, list.LastAlias);
}

void TfrmMain::SaveLastConnection() {
    // Begins with an empty document, so the file will hold the LAST section alone and nothing from
    // earlier contents.
    TIniDocument ini;
    const TKartexOpenDatabaseList& list = *openDatabases_;
    ini.WriteString("LAST", "SERVER", list.LastServer);
    ini.WriteString("LAST", "PORT", list.LastPort);
    ini.WriteString("LAST", "ALIAS", list.LastAlias);
    ini.WriteString("LAST", "USER", list.LastUser);
    ini.WriteInteger("LAST", "SOL_ID", list.LastSolId);
    ini.WriteInteger("LAST", "NAVI_PAGE", 0);
    SaveIniInBackground(ini, UserFile("conns.ini"));
}

namespace {
// Loads every "*<ext>" file of the folder into the list; the stem names the database.
void LoadRecordFiles(TRecentRecords& list, const std::string& folder, const std::string& ext) {
    // Cleared once before the loop, since the files of the different databases add up in the same
    // list.
    list.clear();
    TFileList files;
    GetFilesByMask(folder, files, "*" + ext);
    for (const std::string& file : files) LoadRecentRecords(list, file);
}
}  // namespace

void TfrmMain::LoadRecordHistory() { LoadRecordFiles(RecordHistory(), ClientFolders().DesktopsFolder, ".rcn"); }
void TfrmMain::LoadFavourites() { LoadRecordFiles(FavouriteRecords(), ClientFolders().DesktopsFolder, ".fvt"); }

void TfrmMain::SaveRecordHistory() {
    const std::string folder = ClientFolders().DesktopsFolder;
    // Old files go first, so that a database removed from the connections leaves none behind to be
    // loaded at the next start.
    DeleteFilesByMask(folder, "*.rcn");
    if (TfrmConnections* frame = Connections())
        for (QTreeWidgetItem* node : frame->AllNodes()) {
            TConnectionRec* rec = frame->RecordOf(node);
            if (rec->IsServerEntry) continue;
            // The same stem selects the entries and names the file, which is how LoadRecordFiles
            // can tell the databases apart later.
            const std::string stem = ConnectionFileName(rec);
            SaveRecentRecords(RecordHistory(), stem, folder + stem + ".rcn", true, KartexConf().RecentCount);
        }
}

void TfrmMain::SaveFavourites() {
    const std::string folder = ClientFolders().DesktopsFolder;
    // The same steps as for the history, with files of their own and without passing RecentCount.
    DeleteFilesByMask(folder, "*.fvt");
    if (TfrmConnections* frame = Connections())
        for (QTreeWidgetItem* node : frame->AllNodes()) {
            TConnectionRec* rec = frame->RecordOf(node);
            if (rec->IsServerEntry) continue;
            const std::string stem = ConnectionFileName(rec);
            SaveRecentRecords(FavouriteRecords(), stem, folder + stem + ".fvt", false);
        }
}

void TfrmMain::SaveObjectTemplates() {
    SaveUserObjectTemplates(UserObjectTemplates(), UserFile("_ObjTmpl_.ini"));
}

// ------------------------------------------------------------------ helpers

TfrmConnections* TfrmMain::Connections() const { return frmConns_ ? &frmConns_->Frame() : nullptr; }

// Direct children only, without those already being destroyed. The list is a snapshot: a window
// closed later is not taken out of it.
std::vector<TQVC_Form*> TfrmMain::ChildForms() const {
    std::vector<TQVC_Form*> forms;
    for (QObject* child : children())
        if (auto* form = qobject_cast<TQVC_Form*>(child); form && !form->Destroying()) forms.push_back(form);
    return forms;
}

TQVC_Form* TfrmMain::ActiveChildForm() const {
    QWidget* window = QApplication::activeWindow();
    auto* active = qobject_cast<TQVC_Form*>(window);
    // A dialog that belongs to a child window has another parent and does not count as a child
    // form.
    if (active && active->parent() == this) return active;
    // The main window's own menu and tool bars take the focus from the child
    // windows: the one that had it last is still the active one.
    if (window == this && lastActiveChild_ && lastActiveChild_->isVisible() && !lastActiveChild_->Destroying())
        return lastActiveChild_;
    return nullptr;
}

void TfrmMain::NoteActiveChild() {
    auto* active = qobject_cast<TQVC_Form*>(QApplication::activeWindow());
    // Does nothing when the main window or a dialog becomes active. The last child is therefore
    // remembered, and ActiveChildForm can fall back on it.
    if (active && active->parent() == this) lastActiveChild_ = active;
}

int TfrmMain::Warning(const std::string& text) {
    return MessageBox(text, LangConst("MT_WARNING", "Varování"), MB_ICONWARNING, {});
}

void TfrmMain::ReportException(const std::string& text, const std::exception& e) { ExceptionBox(text, e.what()); }

// Waits until done() is true and returns false on timeout or when the program stops. A negative
// limit means no limit.
bool TfrmMain::WaitFor(const std::function<bool()>& done, int limitMs, const std::function<int()>& extraMs) {
    QElapsedTimer waited;
    waited.start();
    // The condition is tested first, so one that is met already gives true even while the window
    // is closing.
    while (!done()) {
        if (Stopping()) return false;
        // extraMs is asked again in each round, so the limit can grow during the wait: 5000 with
        // 2000 extra gives up after 7000 ms.
        if (limitMs >= 0 && waited.elapsed() > limitMs + (extraMs ? extraMs() : 0)) return false;
        // An exception from an event handled here is reported and the wait goes on, since it need
        // not concern what is being waited for.
        try {
            WaitForEvents(50);
        } catch (const std::exception& e) {
            ReportException("", e);
        }
    }
    return true;
}

// Null for a null connection and while there is no session list, so callers can pass on what they
// have.
TKartexOpenDatabase* TfrmMain::SessionOf(TConnectionRec* connection, bool onlyActive) const {
    return connection && openDatabases_ ? openDatabases_->FindByConnection(connection, onlyActive) : nullptr;
}

// ------------------------------------------------------------------ host

int TfrmMain::ExecuteCommand(QObject* sender, const std::string& command, const std::string& params,
                             const std::string& paramAliases, const std::string& extra, std::string& errMess,
                             bool showError) {
    // The call is filled by position, so the order of these values has to follow the members of
    // TCommandCall.
    return executor_->Execute({sender, command, params, paramAliases, extra, showError}, errMess);
}
void TfrmMain::NotifyFormClosed(TQVC_Form* form) {
    // While closing, DoClosing has already saved the whole desktop, and saving now would record
    // windows that have lost their connections.
    if (desktopManager_ && !closing_) desktopManager_->SaveDesktop(form, false);
}

}  // namespace kx
