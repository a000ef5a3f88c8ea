#pragma once
// TfrmManager, the server manager's only window: the general page (the
// server's state with its start/stop button, port, service and start-up
// options), the advanced settings, the server's database list, the
// activity and about pages. Settings go to ProductSrv.ini of the program
// folder as they change and whole when the window closes.
#include <QWidget>

#include <string>
#include <vector>

#include "common/protocol/server_db_list.h"
#include "common/protocol/server_ini.h"

class QAction;
class QActionGroup;
class QMenu;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx::mngr {

class TDatabaseListView;

class TfrmManager : public QWidget {
public:
    explicit TfrmManager(QWidget* parent = nullptr);
    ~TfrmManager() override;

    // -1 unknown, 0 stopped, 1 running.
    int ServerState() const { return serverState_; }
    // One status check now (the timer runs one every second).
    void CheckStatus();
    // The list page from conn_srv.xml.
    void ReadDBList();
    // Reloads the list when conn_srv.xml changed since it was read.
    void CheckDBListFingerprint();
    // The tools on one entry (database_tools.cpp) after the login dialog,
    // which proposes the entry's own login; the outcome is shown as the
    // page's actions show it.
    bool BackupEntry(TSrvDatabaseEntry entry, const std::string& backupFile);
    bool RestoreEntry(TSrvDatabaseEntry entry, const std::string& backupFile);
    bool RepairEntry(TSrvDatabaseEntry entry);
    // The rows of a connection list the user ticks in the registration
    // dialog go into conn_srv.xml (tdml_import); false when nothing was added.
    bool ImportDBList(const std::string& fileName);
    // The create action after its save dialog (database_create.cpp): a new
    // file from the platform's template (1 InterBase 6, 2 Firebird, 3 MS
    // SQL) after the login dialog, registered and opened in the entry
    // dialog; an existing file is only registered.
    bool CreateDatabaseFile(const std::string& file, int platform);
    // The import action after its file dialog: refused while a client runs.
    void ImportConnectionsFrom(const std::string& fileName);
    // Every key of the manager's sections into ProductSrv.ini.
    void WriteSetup();

    QLabel* StatusLabel() const { return lbStatus_; }
    QPushButton* StateButton() const { return sbState_; }
    QCheckBox* ServiceBox() const { return cbService_; }
    QCheckBox* StartUpBox() const { return cbStartUp_; }
    QTreeWidget* DatabaseList() const { return lvDatabases_; }
    // The list in its view style (the report is DatabaseList()).
    TDatabaseListView* DatabaseListView() const { return dbListView_; }
    QPushButton* HelpButton() const { return btHelp_; }
    // <common product data folder>Help/KXMNGR_<language ID>.chm
    const std::string& HelpFile() const { return helpFile_; }
    QTreeWidget* ServerLogView() const { return vstSrv_; }
    QTreeWidget* JournalView() const { return vstActions_; }
    QTabWidget* Pages() const { return pcMain_; }
    QAction* Action(const char* name) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildGeneralPage();
    QWidget* BuildAdvancedPage();
    QWidget* BuildDatabasePage();
    QWidget* BuildAboutPage();
    void ReadSetup();
    // A ProductSrv.ini that exists but cannot be read: said on stderr and in
    // a message; the manager then leaves the file alone.
    void ReportUnreadableSetup();
    void AfterLangChange();
    void ShowCurrentSetup();
    void ShowAbout();
    void WriteKey(const char* section, const char* key, const std::string& value);
    void WriteBoolKey(const char* section, const char* key, bool value);
    void WriteDisconnect();
    void SmtpChanged();
    // server_state.cpp
    void SetStatus(const std::string& text, const QColor& colour);
    void StateButtonClicked();
    void StartServer();
    void ServiceClicked();
    void StartUpClicked();
    void CheckServiceOption();
    // database_page.cpp
    void AddDatabaseActions();
    void TranslateDatabaseActions();
    std::vector<TSrvDatabaseEntry> SelectedEntries() const;
    // The entry a row of the list shows; none for a row without one.
    const TSrvDatabaseEntry* EntryOf(const QTreeWidgetItem* row) const;
    bool ExportSelected(const std::string& fileName, bool withNames);
    void AddEntry();
    void EditEntry();
    void RemoveEntry();
    // Writes the entry (stored under oldAlias, empty: new) and reads the list again.
    bool SaveEntry(const TSrvDatabaseEntry& entry, const std::string& oldAlias);
    void AddToolActions();
    void AddCreateAction();
    // The actions into the list's pop-up menu, in its order.
    void PlaceDatabaseActions();
    void TranslateCreateAction();
    void TranslateToolActions();
    // database_view_menu.cpp: the view submenu of the list's pop-up menu.
    void AddViewMenu();
    void TranslateViewMenu();
    // 0 large icons, 1 small icons, 2 list, 3 report (shown as list); kept
    // for ProductSrv.ini.
    void SetDatabaseListStyle(int style);
    // manager_help.cpp
    void UpdateHelpFile();
    void OpenHelp();
    // activity_page.cpp
    QWidget* BuildActivityPage();
    void LoadActivityLogs();
    void LoadJournals(const std::string& logFolder);
    void TranslateActivityPage();
    // The delayed actions of the one-shot timer (250 ms).
    enum TDelayedAction { kShowServerEntry = 0, kShowJournalEntry = 1, kShowSchedulerEntry = 3 };
    void DelayAction(int tag);
    void RunDelayedAction();
    // activity_filters.cpp
    void BuildActivityMenus();
    void TranslateActivityMenus();
    // Today and all types, as when the window is shown.
    void TickDefaultFilters();
    // nullptr: all types.
    void ChooseServerLogFilter(QAction* filter);
    void ChooseJournalFilter(QAction* filter);
    void ChooseJournalPeriod(int period);
    void ClearJournalUsers();
    void AddJournalUser(const std::string& user);
    // <LogPath or the all-users folder>/Logs/
    std::string LogFolder() const;
    // update_notice.cpp
    void ShowServerUpdates();
    void InstallUpdate();
    void WaitForStopThenInstall();

    std::string iniFile_;
    std::string iniError_;  // why ProductSrv.ini could not be read
    TServerIniSettings settings_;
    int serverState_ = -1;
    bool loading_ = false;
    bool smtpNoticeShown_ = false;
    std::string dbListFingerprint_;
    std::vector<TSrvDatabaseEntry> entries_;  // in the list file's order

    QTabWidget* pcMain_ = nullptr;
    QLabel* lbState_ = nullptr;
    QLabel* lbStatus_ = nullptr;
    QPushButton* sbState_ = nullptr;
    QLabel* lbCurrentSetup_ = nullptr;
    QLineEdit* edPort_ = nullptr;
    QCheckBox* cbService_ = nullptr;
    QCheckBox* cbStartUp_ = nullptr;
    QComboBox* cbLanguage_ = nullptr;
    QComboBox* cbEncoding_ = nullptr;
    QLineEdit* edSuperPass_ = nullptr;
    QCheckBox* cbLogClientActions_ = nullptr;
    QCheckBox* cbAsyncMode_ = nullptr;
    QCheckBox* cbShowCmdWindow_ = nullptr;
    QCheckBox* cbDisconnectAfter_ = nullptr;
    QSpinBox* udDisconnectAfter_ = nullptr;
    QLineEdit* edSMTP_ = nullptr;
    QLineEdit* edSMTPPort_ = nullptr;
    QLineEdit* edSMTPFrom_ = nullptr;
    QLineEdit* edSMTPUser_ = nullptr;
    QLineEdit* edSMTPPass_ = nullptr;
    QTreeWidget* lvDatabases_ = nullptr;
    TDatabaseListView* dbListView_ = nullptr;
    QMenu* miView_ = nullptr;
    QActionGroup* viewStyles_ = nullptr;
    QLabel* lbAbout_ = nullptr;
    QLabel* lbUpdate_ = nullptr;
    QPushButton* btnUpdate_ = nullptr;
    QAction* acExportCon_ = nullptr;
    QAction* acAdd_ = nullptr;
    QAction* acEdit_ = nullptr;
    QAction* acRemove_ = nullptr;
    QAction* acBackup_ = nullptr;
    QAction* acRestore_ = nullptr;
    QAction* acRepair_ = nullptr;
    QTreeWidget* vstSrv_ = nullptr;
    QTreeWidget* vstActions_ = nullptr;
    QTreeWidget* vstSched_ = nullptr;
    QTreeWidget* vstTxt_ = nullptr;
    QTreeWidget* vstWWW_ = nullptr;
    QTabWidget* pcLogs_ = nullptr;
    QPlainTextEdit* reSchedLog_ = nullptr;
    QMenu* pmSrv_ = nullptr;
    QMenu* pmJournal_ = nullptr;
    QMenu* miUsers_ = nullptr;
    QActionGroup* journalFilter_ = nullptr;
    int journalPeriod_ = 0;  // today, last week, last month, all
    QTimer* timerWait_ = nullptr;
    int waitTag_ = 0;
    QPlainTextEdit* reSrvLog_ = nullptr;
    QPlainTextEdit* reCliLog_ = nullptr;
    QPushButton* btnRefreshLogs_ = nullptr;
    QAction* acPublishCon_ = nullptr;
    QAction* acImportCon_ = nullptr;
    QAction* acCreate_ = nullptr;
    QPushButton* btClose_ = nullptr;
    QPushButton* btHelp_ = nullptr;
    std::string helpFile_;
    QTimer* timerStatus_ = nullptr;
};

// The computer's name as the manager shows it: a name wholly in capitals
// gets a capital first letter and lower-case letters ("SRVDATA" is
// "Srvdata"); "localhost" when there is none.
std::string ComputerDisplayName(std::string name);
// The host name of this computer, "localhost" when there is none.
std::string ComputerName();

}  // namespace kx::mngr
