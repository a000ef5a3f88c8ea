#pragma once
// TfrmMain: the client's one main window. It creates and frees the
// process-wide singletons (data module, desktop manager, open databases,
// connections window), reads the options after its first show, connects the
// databases marked for login at start, follows the databases that open and
// close, logs databases in for commands and menus, answers the desktop
// manager's questions and saves everything at closing. Services that other
// parts of the client provide are reached through Hooks.
#include <QElapsedTimer>
#include <QIcon>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/connections/conns_window.h"
#include "client/ui/connections/errors_list_form.h"
#include "client/ui/main/windows/desktop_layout_settings.h"
#include "client/ui/main/windows/form_class_registry.h"
#include "client/ui/main/actions/main_rights.h"
#include "client/ui/main/commands/main_form_links.h"
#include "client/ui/main/main_form_hooks.h"
#include "client/ui/updates/client_update_step.h"
#include "client/ui/framework/main_form_host.h"
#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"
#include "common/ui/controls/timer_theme.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QLineEdit;
class QSplitter;
class QVBoxLayout;
class QStatusBar;
class QToolBar;

namespace kx {

class TCommandExecutor;
struct TObjectData;
class TfrmObjects4;
class TBaseDataCMM;
struct TObjPropData;
class TfrmDocForm;
struct TCommandRun;
class TDesktopManager;
class TfrmConns;
class TfrmConnections;
class TfrmDM;
class TfrmErrorsList;
class TfrmWindows;
class TActionPanels;
class TX2_GlowButton;
struct TKX_Solution;
struct TKX_ExInfo;
struct TTemplateItem;
struct TKX_ShortCut;
class TIniDocument;
class TKartexOpenDatabaseList;
class TPlugInHostRequests;
class TViewsMenu;
class TWindowTabs;
class Tscr_func_dm;

// Process-wide interface style: 0 navigation pages, 1 tool bar.
extern uint8_t InterfaceStyle;

// Results of LoginDatabase.
enum TLoginResult : int { lrFailed = 0, lrLoggedIn = 1, lrNotDone = 3 };

class TfrmMain : public TQVC_Form, public IMainFormHost {
    Q_OBJECT
public:
    // args: the command line after the program name.
    explicit TfrmMain(std::vector<std::string> args = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    std::string ClassName() const override { return "TfrmMain"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }

    // --- Lifecycle ---
    void FormShow();
    void AfterStart();
    void ConnectStartDatabases();
    void ApplyInterfaceStyle(int style);
    // Maximised child windows take the work area as it is now.
    void FitMaximisedWindows();
    // Runs once; true when it ran now.
    bool DoClosing();
    bool Closing() const { return closing_; }
    // Terminating or closing: every wait and start step ends.
    bool Stopping() const;
    void LoadLastConnection();
    void SaveLastConnection();
    void LoadRecordHistory();
    void SaveRecordHistory();
    void LoadFavourites();
    void SaveFavourites();
    void SaveObjectTemplates();
    uint32_t GetUpdatePause() const;
    void ResetUpdatePause();
    void AddStartMessage(int kind, const std::string& text, const std::string& detail);

    // --- Options ---
    void ReadSetup();
    void WriteSetup();
    std::string StartDesktopName;

    // --- Desktops ---
    void DskBeforeLoadForm(const std::string& className, QWidget*& form);
    void DskAfterLoadForm(QWidget* form);
    // The event slots of an objects window and its after-load steps.
    void FillObjectsWindowSlots(TfrmObjects4& objects);
    void DskDefaultLoadForm(QWidget* form);
    // The main window's area between its menu bar and its status bar, in
    // screen coordinates: where child windows are placed and docked.
    QRect RealClientArea() const;
    void DskGetFormSaveSection(QWidget* form, std::string& section);
    void DskSaveSpecial(TIniDocument& ini, QWidget* onlyForm);
    void DskBeforeCloseForm(QWidget* form, bool& allow);
    void DskBeforeLoadDesktop(bool& allow);
    void DskAfterLoadDesktop();
    void ConnectDesktopDatabases();
    // Without a desktop the main window takes the whole work area.
    void LoadDefaultDesktop();
    // The search window opened at the right edge: the windows beside it end
    // left of it.
    void DockSearchWindow(QWidget* search);
    // The search window closed: the windows that ended at its left edge take
    // the room back.
    void AfterFormClose(QWidget* closed);
    bool CheckSecHide(TConnectionRec* connection, int index, bool showMessage);
    // The one-line dialog's name for the current desktop saved as a new desktop.
    void SaveDesktopAs(const std::string& typedName);
    void SaveThemeFilters(TIniDocument& ini, TKartexOpenDatabase* session);
    void LoadThemeFilters(TKartexOpenDatabase* session, const TIniDocument& ini);
    void FillSecHideTable(TKartexOpenDatabase& session);
    std::vector<std::string> LoginDatabases;
    bool SecurityBypass = false;
    TFormClassRegistry FormClasses;

    // --- Open databases ---
    void DoDatabaseOpened(TConnectionRec& connection);
    void DoCloseConnection(TConnectionRec& connection);
    void DoBeforeCloseConnection(TConnectionRec& connection, bool& allow);
    void AssignNilConnectionToWindows(TConnectionRec* connection);
    bool AssignConnectionToWindows(TConnectionRec* connection, bool onlyUnconnected);
    void TimerDBOpenedTimer();
    void ServerMessage(TConnectionRec& connection, const std::string& text, int severity, const std::string& event,
                       const std::string& command);
    void AddServerError(const std::string& text);
    void iAfterSolutionChange(TKartexOpenDatabase* session);
    void SessionThemesLoad(TKartexOpenDatabase& session, bool begin, bool noNewThemes);
    // Applies a changed theme filter: the windows of the connection reload.
    void AfterThemeFilterChange(TKartexOpenDatabase* sender);
    TTimerTheme TimerThemesFilter;
    TConnectionRec* GetActiveConnection() const;

    // --- Database actions and panels ---
    // A database opened: the library, import, export, Outlook and template
    // actions and the database home-page button follow it.
    void EnableDatabaseActions(TConnectionRec& connection);
    // A connection closed: the same actions follow whether any database is
    // still logged in; the session's value flags are saved.
    void UpdateDatabaseActions(TConnectionRec& connection);
    void CurrentDatabaseChanged(TConnectionRec& connection);
    void ClearDatabasePanels();
    void SessionLoadStateChange(TKartexOpenDatabase& session, uint16_t added, uint16_t removed);
    void AfterLoadExInfo(TKartexOpenDatabase* session);
    // Saves the placement of the active child window alone.
    void WindowSaveDesktop();
    // The enabling of the actions that follow the active window.
    void UpdateActions();
    QAction *acThemes = nullptr, *miThemes = nullptr, *acLibrary = nullptr, *acImport = nullptr,
            *acExport = nullptr, *acOutlookSync = nullptr, *acLoadTemplates = nullptr, *acCRDBHome = nullptr,
            *tbCRDBHome = nullptr, *miCRDBHome = nullptr, *bSolutions = nullptr, *tbAboutInfo_1 = nullptr,
            *tbAboutInfo_2 = nullptr, *bnActionSetting = nullptr, *anProgress = nullptr, *acWindowSaveDsk = nullptr;
    // True while a reload runs acCRDBHome to refresh the crossroad's page:
    // no window is brought up then, as it is for the user's choice.
    bool RefreshingDatabaseHome = false;
    // The image an action shows (the "imageIndex" property).
    static int ImageIndex(const QAction* action);
    QTimer AutoRefreshTimer, TimerActiveContent;
    Tscr_func_dm* ScrFuncDM() const { return scrFuncDm_; }

    // --- Login ---
    // --- Request execution ---
    // The steps of the command executor: the connection a command runs on
    // without a named one (logged in only; null when none), the solution it
    // asks for, the one command kept until its database is logged in (run by
    // the database-opened timer), and its line on the connections console.
    TConnectionRec* CommandActiveConnection() const;
    void CommandSelectSolution(int solutionId, TConnectionRec* connection);
    void CommandDeferUntilLogin(TCommandRun& run);
    bool RunPendingCommand();
    void CommandLogToConsole(const std::string& command, const std::string& params) const;
    // Fills ":NAME", ":RPL_GUID_DB" and the other selection macros from the
    // records focused in the open windows of the connection; the rest stays.
    std::string ExpandSelectionMacros(const std::string& text, TConnectionRec* connection) const;
    int LoginDatabase(const std::string& server, const std::string& port, const std::string& alias, bool openAs);
    void FillOpenDatabaseMenu();
    void OpenDatabaseMenuClick(TConnectionRec* connection);
    void SourceDatabaseClick(TConnectionRec* connection);
    // How long a login, a logout or a desktop's connection may take.
    int LoginWaitMs = 20000;

    // --- The windows ---
    // --- Module windows ---
    // The first child window of exactly that class on the connection.
    TQVC_Form* FindChildWindow(const std::string& className, TConnectionRec* connection) const;
    // Shows an exported XML file in the reports window of the connection, else
    // in one without a connection, else in a new one.
    void ShowDataReport(const std::string& fileName, TConnectionRec* connection);
    // The session of the active connection; null without one.
    TKartexOpenDatabase* ActiveSession() const;
    // An open window of the class and connection comes to the top, else one
    // is opened through the desktop manager for the connection; null when
    // the class has no window.
    TQVC_Form* ShowConnectionWindow(const std::string& className, TConnectionRec* connection, bool alwaysNew);
    // Show operations: 0 shown, 1 no connection or nothing shown, 2 window
    // not created, -7 hidden for the user.
    int ShowObject(TConnectionRec* connection, const TRPL_KEY& key, bool onlyWindows);
    // Opens (or shows) the form designer on the connection and asks it for a
    // new form for the class (or the record) of key.
    void DesignNewForm(TConnectionRec* connection, const TRPL_KEY& key, bool isRecordKey);
    int ShowRequesterObject(TBaseDataCMM* requester);
    int ShowObjectsByValue(TConnectionRec* connection, const TRPL_KEY& property, const std::string& value);
    int OpenObjectsByValue(TConnectionRec* connection, const TRPL_KEY& property, const std::string& value);
    int ShowClass(TConnectionRec* connection, const TRPL_KEY& key);
    int ShowProperty(TConnectionRec* connection, const TRPL_KEY& key);
    int ShowRelation(TConnectionRec* connection, const TRPL_KEY& key);
    int ShowIcon(TConnectionRec* connection, const TRPL_KEY& key);
    int ShowSecurityManager(TConnectionRec* connection);
    int ShowRecycleBin(TConnectionRec* connection);
    int ShowRecordRights(TConnectionRec* connection, const TRPL_KEY& key, const std::string& tableName);
    void RequestObjectForm(QWidget* window, TConnectionRec* connection, const TRPL_KEY& key, QPoint point);
    // The user-form window of the record (mode 0 and 2 reuse an open one,
    // 1 opens a new one); null when none.
    TQVC_Form* OpenUserForm(TKartexOpenDatabase* session, const TRPL_KEY& key, const std::string& params,
                            const std::string& caption, int mode, bool editable, const std::string& user,
                            const std::string& location, const std::string& langId);
    // Hooks of the windows.
    int ShowClassesFromClass(TConnectionRec* connection, const TRPL_KEY& key);
    int ShowObjectsFromObject(TConnectionRec* connection, const TRPL_KEY& key);
    void UserFormObjectSaved(QWidget* form, const TRPL_KEY& key);
    void UserFormClosed(QWidget* form, const TRPL_KEY& key);
    // By the option NewObjectCancel the new object is removed (1), removed
    // after the user agreed (2) or kept; true when removed or the option is 3.
    bool NewObjectFormCancelled(TKartexOpenDatabase* session, const TRPL_KEY& key, const std::string& caption);
    // The bookmarks of the connection's session (the bookmarks window comes
    // up); 1 without a connection, else 0.
    int AddBookmark(TConnectionRec* connection, const TObjectData& record);
    int RemoveBookmark(TConnectionRec* connection, const TRPL_KEY& key);
    void DeleteCurrentDesktop();
    // A stand-alone document window for a record's document value; Try gives
    // 0 when opened, 1 when it raised.
    TfrmDocForm* OpenDocumentWindow(TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                                    const TObjPropData& propData, bool readOnly, bool isHistory, bool isRelation);
    int TryOpenDocumentWindow(TConnectionRec* connection, const TRPL_KEY& key, const std::string& caption,
                              const TObjPropData& propData, bool readOnly, bool isHistory, bool isRelation);
    // The program became active: document windows check their working files.
    void AppActivate();
    // The table commands that show a record or a module window; -2 for the
    // commands whose windows are not built yet.
    int OpenModuleService(TCommandRun& run);
    // The connection whose data the wait timer's tag 5 reloads (a user form
    // saved with "$refreshall", a plug-in's request), and its scheduling.
    TConnectionRec* ReloadConnectionTarget = nullptr;
    void RefreshConnectionLater(TConnectionRec* connection);
    // The import chooser for the active database; a plug-in named runs it
    // unattended with the command's parameters.
    void RunImportChooser(const std::string& plugin, const std::string& params);
    TfrmConns* frmConns() const { return frmConns_.data(); }
    TfrmConnections* Connections() const;
    TDesktopManager* DesktopManager() const { return desktopManager_.get(); }
    TfrmErrorsList* ErrorsList() const { return errorsList_.data(); }
    // The client windows the main window owns (the MDI children), oldest first.
    std::vector<TQVC_Form*> ChildForms() const;
    QMenu* OpenDatabaseMenu() const { return pumOpenDB_; }
    QAction* mi_RTM_Style = nullptr;
    // Brings up the connections window.
    QAction* acConnections = nullptr;
    QAction* acSaveDesktop = nullptr;
    QMenu* SourceDatabaseMenu() const { return pumChooseSrcDB_; }
    QMenu* ViewMenu() const { return miView_; }
    // The crossroad panel at the right of the work area, and its splitter;
    // the panel is shown while the crossroad shows in it.
    QWidget* CrossRoadPanel() const { return pCrossRoad_; }
    QSplitter* CrossRoadSplitter() const { return jvoCrossRoad_; }
    std::string StatusText(int panel) const;
    void UpdateStatusBar(int kind, const std::string& text);

    TMainFormHooks Hooks;
    // The command executor: the one place where a command text takes effect.
    TCommandExecutor& Executor() const { return *executor_; }
    int ExecuteCommand(QObject* sender, const std::string& command, const std::string& params,
                       const std::string& paramAliases, const std::string& extra, std::string& errMess,
                       bool showError);
    // Message boxes and exception boxes of the main window (replaceable).
    std::function<int(const std::string& text, const std::string& caption, int flags, const std::string& detail)>
        MessageBox;
    std::function<void(const std::string& text, const std::string& detail)> ExceptionBox;

    // --- Language, status bar, windows and help ---
    // Switches to the language file of the item (its tool tip); on failure
    // the error box shows and the check mark stays where it was.
    void miLanguageClick(QAction* item);
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    // Panel 1, the connection activity of the connections manager.
    void StatusActivityText(TConnectionRec* connection, const std::string& text);
    void StatusActivityImage(TConnectionRec* connection, int kind);
    // The image of a status panel (-1: none) and its hint.
    int StatusImage(int panel) const;
    std::string StatusHint(int panel) const;
    // Closes every window but the main window (and the home pages when kept);
    // document windows close without asking.
    void CloseAllWindows(bool keepHomePages);
    // The Windows menu follows the open windows.
    void miWindowsClick();
    // The application's help file (the simplified one when the options say so).
    const std::string& HelpFileName() const { return helpFileName_; }
    // The full manual of the current language.
    std::string HelpContentsFile() const;
    void acHelpContentsExecute();
    void acHelpContextExecute();
    // fromAction false: the versions window opens on its updates page.
    void acAboutExecute(bool fromAction);
    // The language files' stand-in for the product name in captions.
    static constexpr const char* kProductNamePlaceholder = "%PRODUCTNAME%";
    // Opens a file or address in the program the desktop has for it.
    std::function<int(const std::string& file)> ShellOpen;
    QMenu *miLanguage = nullptr, *miWindows = nullptr;
    QAction *acWindowCloseAll = nullptr, *miWindowListSep = nullptr, *acHelpContents = nullptr,
            *acHelpContext = nullptr, *acAbout = nullptr, *acAboutInfo = nullptr, *acExit = nullptr,
            *acProductWWW = nullptr, *acCompanyWWW = nullptr;
    // Steps of the above.
    void CreateLanguageWindowsHelp();
    void FillLanguageMenu();
    void ApplyProductName();
    void UpdateHelpFileName();
    void UpdateLoggedInStatus();
    void SetStatusImage(int panel, int image);
    std::string helpFileName_;

    // --- Plug-in host ---
    // The answers to APP_MainRequest; from the window's creation to its end.
    std::unique_ptr<TPlugInHostRequests> PlugInHost;
    TfrmDM* DataModule() const { return dm_.get(); }
    // Reloads what the connection's windows show (the one-shot step below,
    // also the solution library's callback); null does nothing.
    void ReloadConnection(TConnectionRec* connection);
    // The TimerWaitTag of the step that reloads the connection the plug-in host remembered.
    static constexpr int kReloadConnectionStep = 5;

    // --- Client updates ---
    // The answer to checkVersions: the first list waits for TimerWait (tag 0).
    void VersionsChecked(TConnectionRec& connection, const std::string& stream);
    // The timer's step: the updates window offers the kept list.
    void RunClientUpdate();
    // The add-ons a library import brought (quoted, comma-separated locations).
    void StartImportedAddOns(const std::string& locations);
    TClientUpdateStep ClientUpdate;

    // --- In-program links and action commands ---
    // Runs an action, a click on a control, a shortcut, a desktop or a
    // plug-in event named by target; failures only reach the console.
    void CommonActionOrClickExecute(QObject* component, const std::string& kind, const std::string& target);
    // The first action of that name (any letter case) among the form's own.
    static QAction* FindActionByName(QObject* form, const std::string& name);
    // The navigation handler of every browser: an in-program link from the
    // client's own pages waits for TimerWait (tag 3), any other is refused;
    // other addresses load.
    void CrossRoadNavigate(TNavigationRecord& record, bool& cancel);
    void NavigateAppLink(TNavigationRecord& record, bool& cancel);
    // The link waiting for TimerWait; a newer one replaces it.
    TNavigationRecord Navigation;
    // Steps of the above.
    void InstallLinkHandling();
    void RemoveLinkHandling();
    void RunStoredAppLink();
    // A link that waited for another step of the timer gets the timer next.
    void RunLinkAfterStep();
    TLinkTarget LinkTarget(const TNavigationRecord& record) const;
    bool AskRunLink(const TAppLink& link);
    StringList LinkParams(const std::string& command, const std::string& params);
    int RunLinkSystemCommand(const TLinkRun& run, const std::string& name, const std::string& params);
    void RunLinkCommandLine(const TLinkRun& run);
    void RunServerLink(TLinkRun& run);
    void ShowOfflinePage(const TNavigationRecord& record);
    void RunInlineReport(TLinkRun& run);
    void LogLinkActivity(const std::string& name, const std::string& event, const std::string& detail);

    // --- IMainFormHost ---
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override;
    void BringFormToTop(TQVC_Form* form) override;
    void NavigateAppLink(const std::string& link, QObject* browser) override;
    void ShowHelp(const std::string& topic) override;
    void ShowHelpWindow(const std::string& topic) override;
    void NotifyFormClosed(TQVC_Form* form) override;
    void PopupSourceDatabases(QPoint point) override;
    void UpdateWindowList(QObject* sender, int kind, int index) override;
    void WindowListChanged(TQVC_Form* form, TWindowListChange change) override;
    TQVC_Form* ActiveChildForm() const override;
    TQVC_Form* MainForm() const override { return const_cast<TfrmMain*>(this); }
    QRect ChildArea() const override { return RealClientArea(); }
    // Says, once after the current work, why windows closed on their connection.
    void WindowRefused(TQVC_Form* form, const std::string& why) override;

    // --- Desktop layout ---
    // The desktop file the look comes from: the desktop manager's, else
    // "_Last_.dsk" of the desktops folder.
    std::string MainDesktopFile() const;
    // The shortcut bar's settings of the desktop (the bar keeps them); true
    // when the group or item filter changed.
    bool LoadShortcutsLayout();
    // By value: applying the texts changes the list, which reports its texts back.
    void ApplyShortcutFilter(std::string groupsText, std::string itemsText);
    // The desktop's shortcut settings read; a changed visibility applied.
    void ApplyDesktopShortcuts();
    // Writes the shortcut settings: all of them into a desktop being saved,
    // or (none) only the visibility texts into the current desktop file.
    void SaveShortcutSettings(TIniDocument* desktop);
    // A new shortcut joins the visible items; save: the desktop keeps them.
    void AddVisibleShortcut(const std::string& group, const std::string& caption, bool save);
    // The colours of the bar's groups (a group's own colour wins).
    void ApplyShortcutColors();
    // The desktop's window tabs, connections window, home page and misc settings.
    void LoadDesktopSettings();
    void ApplyMDITabLayout();
    void LoadProgressIndicator();
    // The tab bar of the current interface shown or hidden.
    void acShowMDITabsClick();
    void miCloseMDITabsClick();
    // The tab panel follows the interface's tab setting; true when it changed.
    bool SyncMDITabsShown();
    // All child windows.
    void tbWinMinAllClick();
    void tbWinNormAllClick();
    void tbWinTileAllClick();
    void tbWinCloseAllClick();
    void AdvGlowButton2Click();
    void acWindowCloseExecute();
    void UpdateWindowCloseAction();
    // A tab's double click (panel interface) maximises or restores the active
    // window; anything dragged over a tab brings its window up.
    void ptMDITabsDblClick();
    bool ptMDITabsDragOver(QPoint position);
    // A window became active: the window list marks it, bNaviActive names it.
    void ActiveFormChange();
    TShortcutsLayout ShortcutsLayout;
    std::vector<TShortcutGroupColours> ShortcutColours;
    bool SemiCloseFlag = true;
    std::string ProgressIndicator, DatabaseFilter;
    // The window bar (its panel, tabs and progress indicator); it lives
    // until the main window lets go of the window list.
    TWindowTabs& WindowTabs() const { return *windowTabs_; }
    QAction *acShowMDITabs = nullptr, *miCloseMDITabs = nullptr, *acWindowClose = nullptr, *tbWinMinAll = nullptr,
            *tbWinNormAll = nullptr, *tbWinTileAll = nullptr, *tbWinCloseAll = nullptr;

    // --- Desktops menu, desktop start and the window's place ---
    // The menu of saved desktops (kept by the desktop manager) and its popup copy.
    void CreateDesktopMenus();
    void pumDesktopsPopup();
    QMenu *miDesktop = nullptr, *pumDesktops = nullptr;
    // Menu items that run a shortcut carry this property; they are removed
    // from the bookmarks windows and tree views before those rebuild their
    // menus (all of them when window is null).
    static constexpr const char* kShortcutItemProperty = "runsShortcut";
    static constexpr const char* kShortcutToolBarName = "tbShortCuts";
    void RemoveShortcutIntegration(QWidget* window);
    // A bookmarks window or tree view (all of them when window is null)
    // drops its shortcut items and rebuilds its shortcut menus (a window's
    // RebuildShortCutMenus, where it has one).
    void RefreshWindowShortCutMenus(QWidget* window);
    // After a desktop's login: waits until the status, the connections and
    // the theme filter are idle, then activates the desktop manager, hands on
    // the current connection and opens a home page when none is open.
    void TimerDskAfterLoadTimer();
    bool DskAfterLoadMustWait() const;
    void DskAfterLoadConnection(TConnectionRec* connection);
    // One-shot: the next move of the main window behind another window is
    // undone (the window comes back to the top) and the flag clears.
    bool KeepZOrderOnce = false;
    // The navigation pages' buttons named "btn_oms_" show only while they fit
    // (left edge more than 19 pixels left of the parent's right edge); the
    // full-text box is as high as the search button.
    void InstallNaviResizeHandlers();
    void pgNaviPagesResize();
    void PanelNaviResize();

    // --- Navigation panel and rights ---
    // The panel interface's navigation panel and pages above the work area.
    void CreateNavigation(QVBoxLayout& layout);
    void CreateMenuToolBar(QVBoxLayout& layout);
    // The solutions button (and tbSOLs) for the session and its solution.
    void UpdateSolutionsButton(TKartexOpenDatabase* session, const TKX_Solution* solution);
    // The solutions button for the current session and its active solution ("Připojit" without one).
    void ShowCurrentSolution();
    bool NaviCompact() const { return property("naviSize").toInt() != 0; }
    void mi_NaviSizeClick();
    // The solutions button and its menu item for the stored compact mode.
    void ApplyNaviSize();
    void UpdateNaviSizeCaption();
    void RetranslateActionPanels();
    // The design and administration panels take the actions they name; run
    // again once later installers (tools, windows, the program's services)
    // have made theirs.
    void FillFixedActionPanels();
    void bSolutionsClick();
    void bNaviBackClick();
    void bNaviForwardClick();
    void bNaviActiveClick();
    void acDeskDBLoginExecute();
    // The action settings window of the active session (always a new one);
    // enabled while the session has a current solution.
    void acBtnOrderExecute();
    void acBtnOrderUpdate();
    // Logs in to the last used database, else to the first of the first
    // server; after a solution choice all connections are closed first.
    void acOpenLastExecute();
    // The Show menu's entries of the session's universal views; none without.
    void RebuildViewsMenu(TKartexOpenDatabase* session);
    // The views and the action panels follow the active session (always when
    // its entries changed).
    void FollowActiveSession(bool viewsChanged);
    // A views entry clicked: the view's window of the entry's session.
    void UniversalViewShow(QAction* item);
    QWidget* UniversalViewShow(TKartexOpenDatabase& session, const TTemplateItem& view);
    // The session the views entries were made for (compared, never used unchecked).
    TKartexOpenDatabase* ViewsMenuSession() const;
    // The solutions menu of the button and of tbSOLs, and a choice from it.
    void pumSolutionsPopup();
    void bSolutionsChange(QAction* item);
    // A solution or database was chosen from the menu during this run.
    bool SolutionChosen = false;
    QMenu* pumSolutions = nullptr;
    // Login and logout of the connections window's selected database, and
    // the enabling of the actions bound to that selection.
    void acLoginExecute();
    void acLogOutExecute();
    void UpdateSelectionActions();
    QAction *acLogin = nullptr, *acLogOut = nullptr, *acDeskDBLogin = nullptr, *acBtnOrder = nullptr,
            *acOpenLast = nullptr;
    // The window-rights entries' images (their names and hints: FillSecHideTable).
    void FillSecurityEntries(TKartexOpenDatabase& session);
    // Hides what the user may not use; also on the session's rights change.
    void setSecurity2(TKartexOpenDatabase* session, int level);
    // The rights of a session's user at that security level.
    TMainRightsContext RightsContextOf(TKartexOpenDatabase* session, int level) const;
    // Whether the main menu offers the action to the user of the connection
    // (by the rights of his session, not of the session that is current).
    bool MenuOffers(TConnectionRec* connection, const std::string& actionName) const;
    void ApplyRights(const TMainRightsContext& context);
    // A new object of a user-form entry's class, under parent or at a place
    // the user picks; runs through the request execution.
    void paNewObjectsActionClick(TKartexOpenDatabase& session, const TKX_ExInfo& entry, const TRPL_KEY* parent);
    // Filter and report entries of the panels and of the menus built from them.
    void paFiltersActionClick(const TKX_ExInfo& entry);
    void ButtonsActionClick(const TKX_ExInfo& entry);
    void mi_FiltersClick(const TKX_ExInfo& entry) { paFiltersActionClick(entry); }
    void mi_ReportsClick(const TKX_ExInfo& entry) { ButtonsActionClick(entry); }
    // A new object of a menu entry, under the focused item of the session's
    // active filters window when FocusedFilterItem names one.
    void mi_NewByClassClick(TKartexOpenDatabase& session, const TKX_ExInfo& entry);
    std::function<std::optional<TRPL_KEY>(TKartexOpenDatabase& session)> FocusedFilterItem;
    // The place condition of a new object of the class for the current user.
    std::string LocationCondition(TKartexOpenDatabase& session, const TRPL_KEY& classKey) const;
    // The action panels: their menus, entry properties, images and clicks.
    void CreateActionPanels();
    // Fills the extended-information panels from the session's entries (empties them without one).
    void FillActionPanels(TKartexOpenDatabase* session);
    // The session the panels were filled for, while it is open.
    TKartexOpenDatabase* PanelsSession() const;
    static void ButtonsGetActionProperties(QAction* action, std::string& caption, std::string& hint,
                                           std::string& category, int& visible, int& order);
    QIcon ButtonsGetActionImage(QAction* action);
    QIcon PanelEntryImage(const TKX_ExInfo& entry);
    // The entry an action of a panel stands for, while the panels' session still holds it.
    const TKX_ExInfo* PanelEntry(const QAction* action) const;
    // A user-form action, shortcut or plug-in entry, or an action of the window.
    void paActionsActionClick(QAction* action);
    // Where a new object of a panel entry goes: the focused object of the
    // session's objects window, else the filters window's focused item.
    std::optional<TRPL_KEY> NewObjectParent(TKartexOpenDatabase& session);
    // Runs a shortcut's command as a click on the shortcut bar does.
    void RunShortCut(const TKX_ShortCut& shortCut);
    // The shortcut the last panel or bar click ran.
    const TKX_ShortCut* CurrentShortCut = nullptr;
    // The navigation pages with their action panels.
    TActionPanels& ActionPanels() const { return *actionPanels_; }
    QWidget *tbMainFncs = nullptr, *PanelNavi = nullptr;
    // The menu interface's tool bar, with the solutions combo button.
    QToolBar* dpRTM4A = nullptr;
    TX2_GlowButton* bSolutionsButton = nullptr;
    QLineEdit* edFullText = nullptr;
    QAction *mi_NaviSize = nullptr, *acClassesN2 = nullptr, *tbSOLs = nullptr;

    // --- Window tabs and the open-windows switcher ---
    // The switcher over every listed window; it closes itself after use.
    TfrmWindows* ShowWindowSwitcher(QPoint topLeft);

    QTimer TimerWait, TimerMsg, TimerStartDsk, TimerDskAfterLoad, TimerDBOpened, TimerPM;
    int TimerWaitTag = 0;
    TConnectionRec* TimerDBOpenedConnection = nullptr;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void CopyStartFiles();
    void BindConnections();
    void TimerWaitTimer();
    void RunStartCommandStep();
    void TimerMsgTimer();
    void TimerStartDskTimer();
    void LoadCommonCode();
    void StartDesktopFromArgs(const TIniDocument& ini);
    int Warning(const std::string& text);
    // Processes events until done() or the limit (ms, none when negative);
    // false when it ended by the limit or stopped.
    bool WaitFor(const std::function<bool()>& done, int limitMs, const std::function<int()>& extraMs = {});
    std::string UserFile(const std::string& name) const;
    QWidget* CreateForm(const std::string& className);
    void ReportException(const std::string& text, const std::exception& e);
    TKartexOpenDatabase* SessionOf(TConnectionRec* connection, bool onlyActive = true) const;
    void StartSessionRequests(TKartexOpenDatabase& session, TConnectionRec& connection);
    std::vector<TConnectionRec*> OtherConnections(const TConnectionRec* target) const;
    void CreateDatabaseActions(QMenu* menu);
    void CreateCrossRoadPanel(QVBoxLayout& layout);
    void CreateWindowTabs(QVBoxLayout& layout);
    void CreateWindowActions(QMenu* menu);
    void PostCloseToChildren(bool onlyActive);
    void DestroyWindowTabs();
    void SetDatabaseActions(bool enabled);
    void ReleaseTmpRequestsForGood();
    void StopTimers();
    std::vector<QWidget*> NeighbourWindows(const QWidget* except) const;
    void FollowRoomEdge(int oldX, int newX);
    void SaveScriptSearchSettings();
    void StartActiveContent();
    void FillDatabaseMenu(QMenu* menu, bool onlyLoggedIn, const std::function<void(TConnectionRec*)>& click);
    // Module windows.
    void CreateModuleActions(QMenu* menu);
    QWidget* LoadModuleWindow(const std::string& className, bool bypass);
    QWidget* ShowSingleWindow(const std::string& className);
    void ShowSearchWindow();
    int ShowSchemaRecord(TConnectionRec* connection, int entry, const char* editorClass, const char* listClass,
                         const TRPL_KEY& key);
    int ShowAdminWindow(TConnectionRec* connection, const std::string& className, int entry, int taken, int opened);
    int ShowFromRecord(TConnectionRec* connection, const std::string& className, int entry, const TRPL_KEY& key,
                       int notCreated);
    void WatchAppActivation();
    void PlaceEarlyWindows();
    void NoteActiveChild();
    void DeleteChildWindows();
    void FitFrameWhenFramed(QWidget* form, QRect place, int triesLeft);

    std::vector<std::string> args_;
    bool created_ = false;
    bool closing_ = false;
    bool destroyed_ = false;
    bool shownOnce_ = false;
    // Windows placed before the main window was laid out on the screen; they
    // are placed again once it is.
    std::vector<QPointer<QWidget>> placedEarly_;
    // Reasons of windows refused since the last box, each once.
    std::vector<std::string> refusals_;
    bool laidOut_ = false;
    // The child window that was active last, for while the main window's
    // own menus and tool bars have the focus.
    QPointer<TQVC_Form> lastActiveChild_;
    uint32_t updatePauseStart_ = 0, updatePauseEnd_ = 0, updatePauseSum_ = 0;
    struct TStartMessage {
        int Kind;
        std::string Text, Detail;
    };
    std::deque<TStartMessage> startMessages_;
    std::unique_ptr<TCommandExecutor> executor_;
    std::unique_ptr<TfrmDM> dm_;
    std::unique_ptr<TDesktopManager> desktopManager_;
    std::unique_ptr<TKartexOpenDatabaseList> openDatabases_;
    QPointer<TfrmConns> frmConns_;
    QPointer<TfrmErrorsList> errorsList_;
    std::map<std::string, QPointer<QWidget>> singleWindows_;
    QMenuBar* menuBar_ = nullptr;
    QVBoxLayout* mainLayout_ = nullptr;
    QMenu* miView_ = nullptr;
    // The Show menu's entries of the active session's universal views.
    TViewsMenu* viewsMenu_ = nullptr;
    std::unique_ptr<TWindowTabs> windowTabs_;
    TActionPanels* actionPanels_ = nullptr;
    QSplitter* jvoCrossRoad_ = nullptr;
    QWidget* pCrossRoad_ = nullptr;
    QMenu* pumOpenDB_ = nullptr;
    QMenu* pumChooseSrcDB_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    std::vector<QLabel*> statusPanels_;
    QElapsedTimer clock_;
    TConnectionRec* pendingThemeConnection_ = nullptr;
    Tscr_func_dm* scrFuncDm_ = nullptr;
};

// The refresh words of a user form's hint, and its connection.
struct TUserFormRefreshFlags {
    bool RefreshAll = false, NoRefresh = false, CancelRefreshAll = false, RefreshChildren = false,
         CancelRefreshChildren = false;
    TConnectionRec* Connection = nullptr;
};
TUserFormRefreshFlags ReadUserFormRefreshFlags(const QWidget* form);

// Connected socket of a record (none: false).
bool IsConnectedRec(const TConnectionRec* rec);

// The main window while it exists, else null.
TfrmMain* frmMain();

}  // namespace kx
