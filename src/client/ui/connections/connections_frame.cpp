#include "client/ui/connections/connections_frame.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/computer_name.h"
#include "client/core/connections/connection_data.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/login_dialog.h"
#include "client/ui/connections/reg_db_list_dialog.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/logging/class_name.h"
#include "common/text/text_case.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr int kRecordRole = Qt::UserRole + 1;

// Restores the normal cursor however the block is left.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// "" and "4050" name the same port.
std::string PortOrDefault(const std::string& port) { return port.empty() ? std::string(kDefaultPort) : port; }

}  // namespace

TfrmConnections::TfrmConnections(QWidget* parent, TOptions options)
    : QWidget(parent), options_(std::move(options)), file_(options_.ConnectionsFile) {
    setObjectName("frmConnections");
    const std::string logFolder = options_.LogFolder.empty() ? ClientFolders().LogsFolder : options_.LogFolder;
    const std::string programFolder = options_.ProgramFolder.empty() ? GetModuleFolder() : options_.ProgramFolder;
    log_ = std::make_unique<TConnLogBackup>(logFolder, programFolder, "Kartex4", options_.StartLogWriter);
    manager_ = std::make_unique<TConnectionsManager>(this);
    manager_->CheckDBList = true;
    manager_->CheckVersions = true;
    manager_->ComputerName = GetComputerNameText(false);
    BuildWidgets();
    BuildActions();
    LanguageChanged();
    UpdateConsole();
}

TfrmConnections::~TfrmConnections() {
    // The sockets go before the manager that handles their events.
    manager_->SetUi(nullptr);
    ClearTree();
    manager_.reset();
}

// ---------------------------------------------------------------- nodes

QTreeWidgetItem* TfrmConnections::AddNode(QTreeWidgetItem* parent, std::unique_ptr<TConnectionRec> rec) {
    auto* node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtConnections_);
    if (rec) {
        rec->Node = node;
        if (rec->Socket) rec->Socket->Node = node;
    } else {
        rec = std::make_unique<TConnectionRec>();
        manager_->InitRecord(*rec, node);
    }
    rec->IsServerEntry = parent == nullptr;
    node->setData(0, kRecordRole, QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(rec.get())));
    records_[node] = std::move(rec);
    return node;
}

void TfrmConnections::FreeNode(QTreeWidgetItem* node) {
    if (!node) return;
    if (node == hotNode_) hotNode_ = nullptr;
    // The tree's focus signals must not look at a node whose record is gone.
    const QSignalBlocker block(vtConnections_);
    while (node->childCount() > 0) FreeNode(node->child(0));
    auto found = records_.find(node);
    if (found != records_.end()) {
        if (CurrentConnection == found->second.get()) CurrentConnection = nullptr;
        std::unique_ptr<TConnectionRec> rec = std::move(found->second);
        records_.erase(found);
        FreeConnectionRec(*rec);
    }
    delete node;
}

void TfrmConnections::ClearTree() {
    while (vtConnections_->topLevelItemCount() > 0) FreeNode(vtConnections_->topLevelItem(0));
    CurrentConnection = nullptr;
}

TConnectionRec* TfrmConnections::RecordOf(const QTreeWidgetItem* node) const {
    if (!node) return nullptr;
    const auto found = records_.find(node);
    return found == records_.end() ? nullptr : found->second.get();
}

QTreeWidgetItem* TfrmConnections::NodeOf(const TConnectionRec* rec) const {
    for (const auto& [node, owned] : records_)
        if (owned.get() == rec) return const_cast<QTreeWidgetItem*>(node);
    return nullptr;
}

QTreeWidgetItem* TfrmConnections::ServerNodeOf(QTreeWidgetItem* node) const {
    return node && node->parent() ? node->parent() : node;
}

bool TfrmConnections::IsDatabaseNode(const QTreeWidgetItem* node) const { return node && node->parent(); }

std::vector<QTreeWidgetItem*> TfrmConnections::AllNodes() const {
    std::vector<QTreeWidgetItem*> nodes;
    for (int i = 0; i < vtConnections_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* server = vtConnections_->topLevelItem(i);
        if (RecordOf(server)) nodes.push_back(server);
        for (int j = 0; j < server->childCount(); ++j)
            if (RecordOf(server->child(j))) nodes.push_back(server->child(j));
    }
    return nodes;
}

QTreeWidgetItem* TfrmConnections::FocusedNode() const { return vtConnections_->currentItem(); }
TConnectionRec* TfrmConnections::FocusedRecord() const { return RecordOf(FocusedNode()); }

bool TfrmConnections::SocketClosed(const TConnectionRec& rec) const {
    return !rec.Socket || rec.Socket->State() == wsClosed;
}

void TfrmConnections::FocusNode(QTreeWidgetItem* node) {
    if (!node) return;
    vtConnections_->setCurrentItem(node);
    node->setSelected(true);
    vtConnections_->scrollToItem(node);
}

bool TfrmConnections::FocusDatabase(const TConnectionRec* rec) {
    QTreeWidgetItem* node = NodeOf(rec);
    if (!node) return false;
    FocusNode(node);
    return true;
}

// ---------------------------------------------------------------- lookups

QTreeWidgetItem* TfrmConnections::FindServerNode(const std::string& server, const std::string& port) const {
    const std::string wanted = TrimmedLower(server);
    const std::string wantedPort = PortOrDefault(TrimWhiteSpace(port));
    for (int i = 0; i < vtConnections_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = vtConnections_->topLevelItem(i);
        const TConnectionRec* rec = RecordOf(node);
        if (rec && TrimmedLower(rec->Server.str()) == wanted && PortOrDefault(TrimWhiteSpace(rec->Port.str())) == wantedPort)
            return node;
    }
    return nullptr;
}

QTreeWidgetItem* TfrmConnections::FindDatabaseNode(QTreeWidgetItem* serverNode, const std::string& alias) const {
    if (!serverNode) return nullptr;
    const std::string wanted = TrimmedLower(alias);
    for (int i = 0; i < serverNode->childCount(); ++i) {
        const TConnectionRec* rec = RecordOf(serverNode->child(i));
        if (rec && TrimmedLower(rec->Alias.str()) == wanted) return serverNode->child(i);
    }
    return nullptr;
}

TConnectionRec* TfrmConnections::FindDatabase(const std::string& server, const std::string& port,
                                              const std::string& alias) const {
    return RecordOf(FindDatabaseNode(FindServerNode(server, port), alias));
}

int TfrmConnections::CountServers(const std::string& server, const std::string& port) const {
    int count = 0;
    for (int i = 0; i < vtConnections_->topLevelItemCount(); ++i) {
        const TConnectionRec* rec = RecordOf(vtConnections_->topLevelItem(i));
        if (rec && SameTextAscii(TrimWhiteSpace(rec->Server.str()), TrimWhiteSpace(server)) && rec->Port == port) ++count;
    }
    return count;
}

int TfrmConnections::CountAliases(QTreeWidgetItem* serverNode, const std::string& alias) const {
    int count = 0;
    for (int i = 0; serverNode && i < serverNode->childCount(); ++i) {
        const TConnectionRec* rec = RecordOf(serverNode->child(i));
        if (rec && SameTextUser(TrimWhiteSpace(rec->Alias.str()), TrimWhiteSpace(alias))) ++count;
    }
    return count;
}

bool TfrmConnections::HasLoggedInDatabase(QTreeWidgetItem* serverNode) const {
    for (int i = 0; serverNode && i < serverNode->childCount(); ++i) {
        const TConnectionRec* rec = RecordOf(serverNode->child(i));
        if (rec && rec->LoginState == lsLoggedIn) return true;
    }
    return false;
}

int TfrmConnections::LoggedInCount() const {
    int count = 0;
    for (QTreeWidgetItem* node : AllNodes())
        if (IsDatabaseNode(node) && RecordOf(node)->LoginState == lsLoggedIn) ++count;
    return count;
}

TConnectionRec* TfrmConnections::GetActiveConnection() const {
    for (QTreeWidgetItem* node : AllNodes())
        if (RecordOf(node)->LoginState == lsLoggedIn) return RecordOf(node);
    return nullptr;
}

// ---------------------------------------------------------------- the file

TKartexOpenDatabase* TfrmConnections::SessionOf(TConnectionRec& rec) {
    TKartexOpenDatabaseList* list = OpenDatabases();
    TKartexOpenDatabase* session = list ? list->GetSession(&rec) : nullptr;
    // The session hands this client's logs to its server through the log writer.
    if (session && !session->ClientLogPacker) session->ClientLogPacker = ClientLogPackerOf(*log_);
    return session;
}

void TfrmConnections::RefreshConnections() {
    Loading = true;
    TWaitCursor wait;
    if (statusBar_) statusBar_->showMessage(ToQString(LangConst("PG_LOADINGDATA", "Načítání dat...")));
    vtConnections_->setUpdatesEnabled(false);
    ClearTree();
    ServerCount = 0;
    try {
        const auto init = [this](TConnectionRec& rec) { manager_->InitRecord(rec, nullptr); };
        for (TLoadedServer& loaded : file_.Load(init)) {
            QTreeWidgetItem* server = AddNode(nullptr, std::move(loaded.Server));
            ++ServerCount;
            for (auto& db : loaded.Databases) AddNode(server, std::move(db));
        }
        if (const auto lastCheck = ReadLastUpdateCheck()) manager_->LastCheck = *lastCheck;
        for (QTreeWidgetItem* node : AllNodes()) SortChildren(node);
        vtConnections_->sortItems(0, Qt::AscendingOrder);
        for (QTreeWidgetItem* node : AllNodes())
            if (!RecordOf(node)->Alias.empty())
                if (TKartexOpenDatabase* session = SessionOf(*RecordOf(node))) session->SetActive(false);
    } catch (const std::exception& e) {
        if (OnLoadError)
            OnLoadError("Connections.Refresh_Connections", ClassNameOf(typeid(e)) + ">" + e.what());
    }
    SetTreeStyle(treeStyle_);
    UpdateAllNodes();
    vtConnections_->setUpdatesEnabled(true);
    if (vtConnections_->topLevelItemCount() > 0) {
        FocusNode(vtConnections_->topLevelItem(0));
        vtConnections_->topLevelItem(0)->setExpanded(true);
    }
    if (statusBar_) statusBar_->clearMessage();
    Loading = false;
    UpdateActions();
}

void TfrmConnections::SaveServer(QTreeWidgetItem* node, const std::optional<std::string>& oldPort,
                                 const std::optional<std::string>& oldServer) {
    TWaitCursor wait;
    file_.SaveServer(*RecordOf(node), oldPort, oldServer);
}

void TfrmConnections::DeleteServer(QTreeWidgetItem* node) {
    TWaitCursor wait;
    file_.DeleteServer(*RecordOf(node));
    FreeNode(node);
}

void TfrmConnections::SaveDatabase(QTreeWidgetItem* node, const std::optional<std::string>& oldAlias) {
    TConnectionRec* rec = RecordOf(node);
    if (!rec) return;
    SessionOf(*rec);
    TWaitCursor wait;
    file_.SaveDatabase(*rec, oldAlias);
}

void TfrmConnections::DeleteDatabase(QTreeWidgetItem* node, bool deleteNode) {
    TConnectionRec* rec = RecordOf(node);
    if (!rec) return;
    if (CurrentConnection == rec) CurrentConnection = nullptr;
    TWaitCursor wait;
    if (TKartexOpenDatabaseList* list = OpenDatabases()) list->RemoveSession(rec);
    file_.DeleteDatabase(*rec);
    if (deleteNode) FreeNode(node);
}

void TfrmConnections::ExportNode(QTreeWidgetItem* node, const std::string& fileName) {
    TWaitCursor wait;
    QTreeWidgetItem* server = ServerNodeOf(node);
    std::vector<const TConnectionRec*> databases;
    if (IsDatabaseNode(node))
        databases.push_back(RecordOf(node));
    else
        for (int i = 0; i < server->childCount(); ++i) databases.push_back(RecordOf(server->child(i)));
    WriteConnectionsDocument(BuildConnectionsExport(*RecordOf(server), databases, GetComputerNameText(true)), fileName);
}

void TfrmConnections::ImportConnectionsFile(const std::string& fileName) {
    RegisterDatabasesFromList(nullptr, ReadFileBytes(fileName), false, FromQString(acImportCon->toolTip()));
    vtConnections_->sortItems(0, Qt::AscendingOrder);
}

void TfrmConnections::RegisterDatabasesFromList(TConnectionRec& rec, const std::string& document) {
    RegisterDatabasesFromList(&rec, document, true, {});
}

void TfrmConnections::RegisterDatabasesFromList(TConnectionRec* serverRec, const std::string& stream, bool showNoMore,
                                                const std::string& pageCaption) {
    try {
        const XmlDocument doc = LoadXMLDocumentFromStream(stream);
        const TConnectionList list = ReadConnectionList(doc, DefaultPort);
        if (!list.Valid) return;
        const std::string server = serverRec ? serverRec->Server.str() : list.Server;
        const std::string port = serverRec ? serverRec->Port.str() : list.Port;
        QTreeWidgetItem* serverNode = FindServerNode(server, port);
        QTreeWidgetItem* created = nullptr;
        if (!serverNode) {
            created = serverNode = AddNode(nullptr);
            TConnectionRec& rec = *RecordOf(created);
            ReadServerElement(list.ServerElement, rec, false, true);
            rec.Port = port;
        }
        // A listed database is known by its alias, and (an imported file
        // being keyed by name) also by the name a registered one has: an
        // import repeated must not register the same database twice.
        const auto isRegistered = [&](const std::string& key) {
            if (FindDatabaseNode(serverNode, key)) return true;
            for (int i = 0; i < serverNode->childCount(); ++i)
                if (RecordOf(serverNode->child(i))->DatabaseName == key) return true;
            return false;
        };
        const std::vector<TListedDatabase> fresh = NewListedDatabases(list, serverRec != nullptr, isRegistered);
        if (fresh.empty()) return;
        TfrmRegDBList dialog(this);
        dialog.Load(server, fresh, serverRec == nullptr, pageCaption, showNoMore);
        const bool ok = dialog.exec() == QDialog::Accepted;
        if (dialog.NoMore()) {
            manager_->CheckDBList = false;
            IniWriteBool(GetProductIniFileName(), "Client", "CheckDBList", false);
        }
        if (!ok) {
            if (created) FreeNode(created);
            return;
        }
        if (created) SaveServer(created);
        // Credentials of the new databases: from a database of the server that has both.
        const TConnectionRec* source = nullptr;
        std::string lastUser;
        for (int i = 0; i < serverNode->childCount(); ++i) {
            const TConnectionRec* db = RecordOf(serverNode->child(i));
            if (!db->UserName.empty()) lastUser = db->UserName.str();
            if (!source && !db->UserName.empty() && !db->Password.empty()) source = db;
        }
        const bool hadChildren = serverNode->childCount() > 0;
        for (const TListedDatabase& item : dialog.Checked()) {
            if (FindDatabaseNode(serverNode, item.Alias)) continue;  // one alias, one database
            QTreeWidgetItem* node = AddNode(serverNode);
            TConnectionRec& db = *RecordOf(node);
            CopyServerPart(*RecordOf(serverNode), db);
            db.Alias = item.Alias;
            db.DatabaseName = item.Name.empty() ? item.Alias : item.Name;
            db.DbDescription = item.Description;
            db.Charset = item.Charset;
            db.IsCommon = item.IsCommon == "1";
            db.UserName = source ? source->UserName.str() : lastUser;
            if (source) {
                db.Password = source->Password;
                db.Role = source->Role;
            }
            db.IsPublic = true;
            db.CheckTasks = true;
            if (OnCreateShortcuts && dialog.CreateShortcuts()) {
                FocusNode(node);
                try {
                    OnCreateShortcuts(*vtConnections_);
                } catch (const std::exception&) {
                }
            }
            SaveDatabase(node);
            UpdateNode(node);
        }
        SortChildren(serverNode);
        if (!hadChildren) serverNode->setExpanded(true);
        if (!FocusedNode()) FocusNode(serverNode);
        UpdateNode(serverNode);
    } catch (const std::exception&) {
        // a list that cannot be taken in registers nothing
    }
}

// ---------------------------------------------------------------- connecting

int TfrmConnections::ConnectDatabase(TConnectionRec& rec) {
    FocusDatabase(&rec);
    CurrentConnection = &rec;
    if (!SocketClosed(rec) || ConnectionBusy(rec.Socket.get())) return 1;
    QTreeWidgetItem* node = NodeOf(&rec);
    if (node && node->childCount() == 0) manager_->CheckDBList = true;
    int result = 0;
    try {
        if (manager_->ConnectDatabase(rec) != 0 || SocketClosed(rec)) {
            ShowMessage(LangConst("STR_CANTCONNECTDLG", "Nelze se připojit k serveru."), LangConst("MT_ERROR", "Chyba"),
                        MB_ICONERROR, rec.Socket ? rec.Socket->LastSocketError : std::string());
            result = 2;
        }
    } catch (const std::exception& e) {
        ShowMessage(LangConst("STR_CANTCONNECTDLG", "Nelze se připojit k serveru."), LangConst("MT_ERROR", "Chyba"),
                    MB_ICONERROR, e.what());
        result = 2;
    }
    if (manager_->OnStatusText && rec.Socket) manager_->OnStatusText(rec, ConnectionStatusText(*rec.Socket));
    if (acMonitorActivity->isChecked()) RepaintNode(rec);
    return result;
}

int TfrmConnections::OpenDatabase(const std::string& server, const std::string& port, const std::string& alias,
                                  bool askLogin) {
    TConnectionRec* rec = FindDatabase(server, port, alias);
    if (!rec) return 2;
    if (askLogin) rec->AskLogin = true;
    const int result = ConnectDatabase(*rec);
    return result == 2 ? 3 : result;
}

TConnectionRec* TfrmConnections::EnsureDatabase(const std::string& server, const std::string& port,
                                                const std::string& alias) {
    if (TConnectionRec* rec = FindDatabase(server, port, alias)) return rec;
    if (server.empty() || alias.empty()) return nullptr;
    QTreeWidgetItem* serverNode = FindServerNode(server, port);
    if (!serverNode) {
        serverNode = AddNode(nullptr);
        TConnectionRec& rec = *RecordOf(serverNode);
        rec.Server = server;
        rec.Port = port.empty() ? DefaultPort : port;
        ++ServerCount;
        vtConnections_->sortItems(0, Qt::AscendingOrder);
        SaveServer(serverNode);
        UpdateNode(serverNode);
    }
    // The user name of another database of the server, as the registration takes it.
    std::string lastUser;
    for (int i = 0; i < serverNode->childCount(); ++i)
        if (const TConnectionRec* db = RecordOf(serverNode->child(i)); !db->UserName.empty())
            lastUser = db->UserName.str();
    const bool hadChildren = serverNode->childCount() > 0;
    TConnectionRec& db = *RecordOf(AddDatabaseNode(serverNode, alias, alias, lastUser));
    SortChildren(serverNode);
    if (!hadChildren) serverNode->setExpanded(true);
    UpdateNode(serverNode);
    return &db;
}

QTreeWidgetItem* TfrmConnections::AddDatabaseNode(QTreeWidgetItem* server, const std::string& alias,
                                                  const std::string& databaseName, const std::string& userName) {
    QTreeWidgetItem* node = AddNode(server);
    TConnectionRec& rec = *RecordOf(node);
    CopyServerPart(*RecordOf(server), rec);
    rec.Alias = alias;
    rec.DatabaseName = databaseName;
    rec.UserName = userName;
    rec.IsPublic = true;
    rec.CheckTasks = true;
    SaveDatabase(node);
    UpdateNode(node);
    return node;
}

void TfrmConnections::DisconnectNode(QTreeWidgetItem* node) {
    if (TConnectionRec* rec = RecordOf(node)) manager_->DisconnectServer(rec);
    UpdateActions();
}

// ---------------------------------------------------------------- TConnectionsUi

void TfrmConnections::AddConsoleLine(const std::string& line) { AddConsoleLine(line, acLogActivity->isChecked()); }

int TfrmConnections::ShowMessage(const std::string& text, const std::string& caption, int flags,
                                 const std::string& detail) {
    if (MessageBox) return MessageBox(text, caption, flags, detail);
    return MsgBox(text, caption, flags, detail);
}

void TfrmConnections::ErrorBox(const std::string& text, const std::string& caption, int flags,
                               const std::string& detail) {
    ShowMessage(text, caption, flags, detail);
}

bool TfrmConnections::LoginDialog(const TConnectionRec& rec, TLoginPart& login, const std::string& caption,
                                  const std::string& message, const std::string& detail) {
    return kx::LoginDialog(rec, login, caption, message, LocalHostAlias, this, detail);
}

std::string TfrmConnections::ApplyErrorSubst(const std::string& text) { return errorSubst_.Apply(text); }

void TfrmConnections::RepaintNode(TConnectionRec& rec) {
    if (QTreeWidgetItem* node = NodeOf(&rec)) UpdateNode(node);
    if (QTreeWidgetItem* node = NodeOf(&rec); node && node->parent()) UpdateNode(node->parent());
    UpdateActions();
}

void TfrmConnections::ExpandNode(TConnectionRec& rec) {
    if (QTreeWidgetItem* node = NodeOf(&rec)) node->setExpanded(true);
}

void TfrmConnections::FocusTree() { vtConnections_->setFocus(); }

void TfrmConnections::FocusActiveDatabase() {
    if (TConnectionRec* rec = CurrentConnection; rec && rec->LoginState == lsLoggedIn) FocusDatabase(rec);
    UpdateActions();
}

void TfrmConnections::LoadErrorSubst() { errorSubst_.Load(ErrorSubstFileName(options_.LanguageId)); }

}  // namespace kx
