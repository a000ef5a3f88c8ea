#pragma once
// TfrmConnections: the connections manager's frame. A tree of the registered
// servers (roots) and their databases (children), each node holding one
// TConnectionRec with its own socket; the actions that connect, open,
// close, add, edit, duplicate and delete them; the lookup filter and the
// activity console. The frame owns the client's TConnectionsManager and
// gives it its windows (TConnectionsUi), and it owns the client's
// connection log writer. Connections.xml follows every confirmed change.
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/core/connections/conn_log_backup.h"
#include "client/core/connections/connections_file.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/error_subst.h"
#include "client/ui/connections/file_dialog.h"

class QAction;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QColor;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TKartexOpenDatabase;

struct TConnectionsFrameOptions {
    std::string ConnectionsFile = ConnectionsFileName();
    std::string LogFolder;      // the user's logs folder (ClientFolders) when empty
    std::string ProgramFolder;  // where crash reports lie (the program folder) when empty
    std::string LanguageId = "CZ";
    bool StartLogWriter = true;
};

class TfrmConnections : public QWidget, public TConnectionsUi {
    Q_OBJECT
    Q_PROPERTY(int TreeStyle READ TreeStyle WRITE SetTreeStyle)

public:
    using TOptions = TConnectionsFrameOptions;
    explicit TfrmConnections(QWidget* parent = nullptr, TOptions options = TOptions());
    ~TfrmConnections() override;

    TConnectionsManager& Manager() { return *manager_; }
    TConnLogBackup& LogBackup() { return *log_; }
    const TConnectionsFile& File() const { return file_; }
    QTreeWidget* Tree() const { return vtConnections_; }
    void SetStatusBar(QStatusBar* bar) { statusBar_ = bar; }
    // Options of the client: the tree's background colour (invalid keeps the
    // style's) and hot tracking, with which a single click acts as a double click.
    void SetTreeColor(const QColor& color);
    void SetHotTrack(bool on);
    bool HotTrack() const { return hotTrack_; }
    QTreeWidgetItem* HotNode() const { return hotNode_; }
    // The text typed for the tree's incremental search (empty when none runs).
    QString SearchText() const { return searchText_; }

    // --- The file ---
    void RefreshConnections();
    void SaveServer(QTreeWidgetItem* node, const std::optional<std::string>& oldPort = {},
                    const std::optional<std::string>& oldServer = {});
    void DeleteServer(QTreeWidgetItem* node);
    void SaveDatabase(QTreeWidgetItem* node, const std::optional<std::string>& oldAlias = {});
    void DeleteDatabase(QTreeWidgetItem* node, bool deleteNode);
    // serverRec: the connected server whose getDBList answered, or none (an imported file).
    void RegisterDatabasesFromList(TConnectionRec* serverRec, const std::string& stream, bool showNoMore,
                                   const std::string& pageCaption);
    void ImportConnectionsFile(const std::string& fileName);
    // Writes the export of the node (a server with its databases, or a
    // database with its server) to the file.
    void ExportNode(QTreeWidgetItem* node, const std::string& fileName);

    // The record's session of the open-database list (made when missing),
    // with the log writer as its client-log packer; none without a list.
    TKartexOpenDatabase* SessionOf(TConnectionRec& rec);

    // --- Lookups ---
    TConnectionRec* RecordOf(const QTreeWidgetItem* node) const;
    QTreeWidgetItem* NodeOf(const TConnectionRec* rec) const;
    QTreeWidgetItem* ServerNodeOf(QTreeWidgetItem* node) const;
    QTreeWidgetItem* FindServerNode(const std::string& server, const std::string& port) const;
    QTreeWidgetItem* FindDatabaseNode(QTreeWidgetItem* serverNode, const std::string& alias) const;
    TConnectionRec* FindDatabase(const std::string& server, const std::string& port, const std::string& alias) const;
    int CountServers(const std::string& server, const std::string& port) const;
    int CountAliases(QTreeWidgetItem* serverNode, const std::string& alias) const;
    bool HasLoggedInDatabase(QTreeWidgetItem* serverNode) const;
    int LoggedInCount() const;
    TConnectionRec* GetActiveConnection() const;
    bool FocusDatabase(const TConnectionRec* rec);
    // The node of that database focused; it becomes CurrentConnection.
    bool FocusDatabase(const std::string& server, const std::string& port, const std::string& alias);
    // The display names of the logged-in databases, joined by CR LF; their number.
    int LoggedInDatabases(std::string& names) const;
    // A socket is busy, or (with includeLogin) a record is logging in or out.
    bool AnyBusy(bool includeLogin) const;
    // Milliseconds the user spent in the last login dialog.
    uint32_t GetLoginPause() const;
    void ResetLoginPause();
    // The queued commands and answers of the record's connection (all for
    // none) voided; true when any were.
    bool DropQueued(const TConnectionRec* rec);
    bool HasQueuedCommands(const TConnectionRec& rec) const;
    // Raises the manager's requester-activity event; the handler's exceptions are ignored.
    void DoRequesterActivity(int kind, const std::string& requesterId, bool started);
    std::vector<QTreeWidgetItem*> AllNodes() const;

    // --- Connecting ---
    // 1 busy or connected, 0 connecting, 2 failed at once.
    int ConnectDatabase(TConnectionRec& rec);
    // 2 unknown database, else as ConnectDatabase with 2 given as 3.
    int OpenDatabase(const std::string& server, const std::string& port, const std::string& alias, bool askLogin);
    // The database entry for a command that names it: the server and the database are
    // added (and saved) as the user would add and register them, when missing.
    TConnectionRec* EnsureDatabase(const std::string& server, const std::string& port, const std::string& alias);
    void DisconnectNode(QTreeWidgetItem* node);
    // Database files dropped on the tree (text/uri-list): each becomes a
    // database of the local server; one file opens its edit dialog.
    void DropFiles(const std::vector<std::string>& files);
    // A database dragged within the tree onto a server or one of its databases.
    void MoveDatabase(QTreeWidgetItem* node, QTreeWidgetItem* target);
    // Logs every open database out and closes every connection (the close-all action).
    void CloseAll();
    // How long close all waits for logouts before it closes the rest.
    int CloseAllWaitMs = 20000;

    // --- Actions (named as the forms name them) ---
    QAction *acConnect, *acDisconnect, *acDBOpen, *acDBOpenAs, *acDBClose, *acCloseAllConnections, *acDBAdd,
        *acDBEdit, *acDBDuplicate, *acDBDel, *acServerAdd, *acServerEdit, *acServerDel, *acDBChangeType, *acStop,
        *acImportCon, *acExportCon, *acMonitorActivity, *acLogActivity, *acOMSActivity, *acIFMActivity,
        *acClearConsole, *acSaveConsole, *acOpenLogFolder, *acLookUp;
    void UpdateActions();

    // --- Menus of other windows ---
    // One item per node (a server by name, a database indented by five
    // blanks), the record in the item's data; with onlyConnected only
    // connected nodes (a server also with a logged-in database).
    void FillConnectionsMenu(QMenu* menu, bool onlyConnected) const;
    // Items "server - alias" for the databases named by the list (lines
    // name=server:port/alias) when tag is -1, then, unless tag is not 0 and
    // items exist, for every database of the tree.
    void FillDatabasesMenu(QMenu* menu, bool onlyLoggedIn, const std::vector<std::string>& list, int tag) const;

    // --- Console line forms ---
    void LogOMSActivity(const std::string& request, const std::string& params);
    void LogActionActivity(const std::string& component, const std::string& kind, const std::string& action);
    void LogAppLinkActivity(const std::string& name, const std::string& event, const std::string& detail);
    void LogFormActivity(const std::string& name, const std::string& text, const std::string& detail);

    // --- Presentation ---
    int TreeStyle() const { return treeStyle_; }
    void SetTreeStyle(int style);
    void LanguageChanged();
    void UpdateConsole();
    // The console's height as the desktop restored it on its panel.
    void ApplyConsoleHeight(int height);
    void AddConsoleLine(const std::string& text, bool show);
    QPlainTextEdit* Console() const { return seConsole_; }
    QLineEdit* LookupEdit() const { return edLookup_; }
    QWidget* ConsolePanel() const { return pConsole_; }
    std::string NodeText(const TConnectionRec& rec) const;
    std::string NodeHint(const TConnectionRec& rec) const;
    void SortChildren(QTreeWidgetItem* parent);
    bool FilterRestored = false;

    // --- State ---
    std::string DefaultPort = "4050";
    int ServerCount = 0;
    bool Loading = false;
    TConnectionRec* CurrentConnection = nullptr;
    std::string DialogFolder;
    std::string LocalHostAlias;
    // The database's active session: its kind text ("DATA", "SMP", "TEST"
    // or empty), and sending it setDbInfo with the parameter text
    // ("DBTYPE=" and the new kind). The main window wires them to the
    // session; unassigned, the kind cannot be changed.
    std::function<std::string(TConnectionRec&)> GetDBTypeText;
    std::function<void(TConnectionRec&, const std::string& params)> SendSetDbInfo;

    // --- Events ---
    std::function<void(TConnectionRec&)> OnCurrentDatabaseChange;
    std::function<void(TfrmConnections&)> OnAssignNilConnection;
    std::function<void(QTreeWidget&)> OnCreateShortcuts;
    std::function<void(int style)> OnTreeStyleChanged;
    // A load failure for the main window's start messages.
    std::function<void(const std::string& source, const std::string& detail)> OnLoadError;

    // --- TConnectionsUi ---
    void AddConsoleLine(const std::string& line) override;
    void ErrorBox(const std::string& text, const std::string& caption, int flags, const std::string& detail) override;
    bool LoginDialog(const TConnectionRec& rec, TLoginPart& login, const std::string& caption,
                     const std::string& message, const std::string& detail) override;
    std::string ApplyErrorSubst(const std::string& text) override;
    std::string ConnectionStatusText(const TConnectionData& socket) override;
    void RepaintNode(TConnectionRec& rec) override;
    void ExpandNode(TConnectionRec& rec) override;
    void FocusTree() override;
    void FocusActiveDatabase() override;
    void RegisterDatabasesFromList(TConnectionRec& rec, const std::string& document) override;

    // The dialogs, replaceable where a caller supplies its own.
    std::function<int(const std::string& text, const std::string& caption, int flags, const std::string& detail)>
        MessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building
    void BuildWidgets();
    void BuildActions();
    QAction* MakeAction(const char* name, const char* caption, const std::function<void()>& run);

    // Nodes
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, std::unique_ptr<TConnectionRec> rec = nullptr);
    // A public database entry under the server, saved and shown.
    QTreeWidgetItem* AddDatabaseNode(QTreeWidgetItem* server, const std::string& alias, const std::string& databaseName,
                                     const std::string& userName);
    void FreeNode(QTreeWidgetItem* node);
    void ClearTree();
    void UpdateNode(QTreeWidgetItem* node);
    void UpdateAllNodes();
    void FocusNode(QTreeWidgetItem* node);
    QTreeWidgetItem* FocusedNode() const;
    TConnectionRec* FocusedRecord() const;
    bool IsDatabaseNode(const QTreeWidgetItem* node) const;
    bool SocketClosed(const TConnectionRec& rec) const;
    int ShowMessage(const std::string& text, const std::string& caption, int flags, const std::string& detail = {});

    // Actions
    void Connect();
    void AddDatabase();
    void EditDatabase();
    void DuplicateDatabase();
    void DeleteDatabaseAction();
    void AddServer();
    void EditServer();
    void DeleteServerAction();
    void ChangeDatabaseKind();
    void ImportAction();
    void ExportAction();
    void SaveConsoleAction();
    bool RunDatabaseDialog(QTreeWidgetItem* node, bool isNew);
    void DoubleClicked(QTreeWidgetItem* node);
    void FocusChanged(QTreeWidgetItem* node);
    void RunLookup();
    bool IncrementalSearch(const QString& typed);
    void EndIncrementalSearch();
    void SetHotNode(QTreeWidgetItem* node);
    void LoadErrorSubst();
    void ShowPopupMenu(const QPoint& at);
    std::string ServerCaption(const TConnectionRec& rec) const;

    TOptions options_;
    TConnectionsFile file_;
    std::unique_ptr<TConnLogBackup> log_;
    // The frame's own file dialogs: import, export (the import's filter and
    // extension) and saving the console.
    TFileDialog odImport_{TFileDialog::fdOpen, "xml"};
    TFileDialog sdExport_{TFileDialog::fdSave, "xml", true};
    TFileDialog sdConsole_{TFileDialog::fdSave, "log"};
    std::unique_ptr<TConnectionsManager> manager_;
    TErrorSubstTable errorSubst_;
    std::map<const QTreeWidgetItem*, std::unique_ptr<TConnectionRec>> records_;

    QTreeWidget* vtConnections_ = nullptr;
    QLineEdit* edLookup_ = nullptr;
    QWidget* pConsole_ = nullptr;
    QPlainTextEdit* seConsole_ = nullptr;
    QSplitter* sConsole_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QTimer timerLookUp_;
    int lookupTag_ = 0;
    QTimer timerSearch_;
    QString searchText_;
    bool hotTrack_ = false;
    QTreeWidgetItem* hotNode_ = nullptr;  // under the mouse while hot tracking
    int treeStyle_ = 0;
    std::string searchPrefix_;
};

}  // namespace kx
