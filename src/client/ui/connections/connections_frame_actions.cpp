// The actions of the connections frame: their enabling rules and what they do.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include "client/core/connections/computer_name.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/database_rules.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/connections/database_dialog.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/connections/login_dialog.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/files/atomic_file.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"
#include "client/core/net/event_wait.h"

namespace kx {

namespace {

bool LoginOpenable(const TConnectionRec& rec) {
    return rec.LoginState == lsNotLoggedIn || rec.LoginState == lsLoginFailed;
}

// The parameter text of setDbInfo that changes the database kind.
std::string DbTypeParams(const std::string& kind) { return "DBTYPE=" + kind; }

}  // namespace

QAction* TfrmConnections::MakeAction(const char* name, const char* caption, const std::function<void()>& run) {
    auto* action =
        new QAction(ToQString(LangProperty(std::string("TfrmConnections.") + name + ".Caption", caption)), this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, [this, run] {
        UpdateActions();
        run();
        UpdateActions();
    });
    return action;
}

void TfrmConnections::BuildActions() {
    acConnect = MakeAction("acConnect", "Připojit", [this] { Connect(); });
    acDisconnect = MakeAction("acDisconnect", "Odpojit", [this] { DisconnectNode(FocusedNode()); });
    acDBOpen = MakeAction("acDBOpen", "Otevřít databázi", [this] { Connect(); });
    acDBOpenAs = MakeAction("acDBOpenAs", "Otevřít databázi jako...", [this] {
        if (TConnectionRec* rec = FocusedRecord()) rec->AskLogin = true;
        Connect();
    });
    acDBClose = MakeAction("acDBClose", "Zavřít databázi", [this] { DisconnectNode(FocusedNode()); });
    acCloseAllConnections = MakeAction("acCloseAllConnections", "Zavřít všechna spojení", [this] { CloseAll(); });
    acDBAdd = MakeAction("acDBAdd", "Přidat databázi", [this] { AddDatabase(); });
    acDBEdit = MakeAction("acDBEdit", "Upravit databázi", [this] { EditDatabase(); });
    acDBDuplicate = MakeAction("acDBDuplicate", "Duplikovat databázi", [this] { DuplicateDatabase(); });
    acDBDel = MakeAction("acDBDel", "Odstranit databázi", [this] { DeleteDatabaseAction(); });
    acServerAdd = MakeAction("acServerAdd", "Přidat server", [this] { AddServer(); });
    acServerEdit = MakeAction("acServerEdit", "Upravit server", [this] { EditServer(); });
    acServerDel = MakeAction("acServerDel", "Odstranit server", [this] { DeleteServerAction(); });
    acDBChangeType = MakeAction("acDBChangeType", "Změnit typ databáze", [this] { ChangeDatabaseKind(); });
    acStop = MakeAction("acStop", "Zastavit", [this] {
        if (TConnectionRec* rec = FocusedRecord()) ResetConnection(*rec);
    });
    acImportCon = MakeAction("acImportCon", "Importovat spojení", [this] { ImportAction(); });
    acImportCon->setToolTip(ToQString(LangProperty("TfrmConnections.acImportCon.Hint", "Import seznamu spojení")));
    acExportCon = MakeAction("acExportCon", "Exportovat spojení", [this] { ExportAction(); });
    acMonitorActivity = MakeAction("acMonitorActivity", "Sledovat aktivitu", [this] { UpdateConsole(); });
    acLogActivity = MakeAction("acLogActivity", "Zapisovat aktivitu", [this] { UpdateConsole(); });
    acOMSActivity = MakeAction("acOMSActivity", "Aktivita příkazů", [this] { UpdateConsole(); });
    acIFMActivity = MakeAction("acIFMActivity", "Aktivita formulářů", [this] { UpdateConsole(); });
    for (QAction* toggle : {acMonitorActivity, acLogActivity, acOMSActivity, acIFMActivity}) toggle->setCheckable(true);
    acMonitorActivity->setChecked(true);
    acOMSActivity->setChecked(true);
    acIFMActivity->setChecked(true);
    acClearConsole = MakeAction("acClearConsole", "Vymazat konzoli", [this] { seConsole_->clear(); });
    acSaveConsole = MakeAction("acSaveConsole", "Uložit konzoli", [this] { SaveConsoleAction(); });
    acOpenLogFolder = MakeAction("acOpenLogFolder", "Otevřít adresář logů", [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(ToQString(log_->LogFolder())));
    });
    acLookUp = MakeAction("acLookUp", "Vyhledat", [this] { RunLookup(); });
    acLookUp->setShortcut(Qt::Key_F3);
    acLookUp->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acLookUp);
    UpdateActions();
}

void TfrmConnections::UpdateActions() {
    if (!acLookUp) return;
    QTreeWidgetItem* node = FocusedNode();
    const TConnectionRec* rec = RecordOf(node);
    const bool server = rec && !IsDatabaseNode(node);
    const bool database = rec && IsDatabaseNode(node);
    const bool closed = rec && SocketClosed(*rec);
    const bool serverIdle = server && closed && !HasLoggedInDatabase(node);
    acConnect->setEnabled(serverIdle);
    acDisconnect->setEnabled(server && (IsConnected(rec->Socket.get()) || HasLoggedInDatabase(node)));
    acDBOpen->setEnabled(database && closed && LoginOpenable(*rec));
    acDBOpenAs->setEnabled(acDBOpen->isEnabled());
    acDBClose->setEnabled(database && rec->LoginState == lsLoggedIn);
    bool anyOpen = false;
    for (QTreeWidgetItem* n : AllNodes())
        anyOpen = anyOpen || RecordOf(n)->LoginState == lsLoggedIn || !SocketClosed(*RecordOf(n));
    acCloseAllConnections->setEnabled(anyOpen);
    acDBAdd->setEnabled(rec != nullptr);
    acDBEdit->setEnabled(database);
    acDBDuplicate->setEnabled(database);
    acDBDel->setEnabled(database && closed && LoginOpenable(*rec));
    acServerAdd->setEnabled(true);
    acServerEdit->setEnabled(serverIdle);
    acServerDel->setEnabled(serverIdle);
    acDBChangeType->setEnabled(database && rec->LoginState == lsLoggedIn && !rec->IsCommon && rec->IsAdmin);
    acStop->setEnabled(database && rec->LoginState == lsLoggedIn && rec->Socket && rec->Socket->TransferState != jsNone);
    acExportCon->setEnabled(rec != nullptr);
    const bool hasLines = !seConsole_->document()->isEmpty();
    acClearConsole->setEnabled(hasLines);
    acSaveConsole->setEnabled(hasLines);
    acLookUp->setEnabled(!Loading && !timerLookUp_.isActive());
}

void TfrmConnections::Connect() {
    if (manager_->LoginBusy) return;
    if (OnAssignNilConnection) {
        OnAssignNilConnection(*this);
        CloseAll();
    }
    if (TConnectionRec* rec = FocusedRecord()) ConnectDatabase(*rec);
}

void TfrmConnections::CloseAll() {
    if (manager_->LoginBusy) return;
    manager_->LoginBusy = true;
    std::vector<TConnectionRec*> closing;
    try {
        for (QTreeWidgetItem* node : AllNodes()) {
            TConnectionRec* rec = RecordOf(node);
            if (rec->LoginState == lsLoggedIn || !SocketClosed(*rec)) {
                closing.push_back(rec);
                manager_->DisconnectServer(rec);
            }
        }
        QApplication::processEvents();
        // The logouts are awaited for a while only: a server that never
        // answers must not hold the client.
        QElapsedTimer waited;
        waited.start();
        const auto loggingOut = [&] {
            return std::any_of(closing.begin(), closing.end(),
                               [&](TConnectionRec* rec) { return NodeOf(rec) && rec->LoginState == lsLoggingOut; });
        };
        while (loggingOut() && !QCoreApplication::closingDown() && manager_->LoginBusy && waited.elapsed() < CloseAllWaitMs) {
            try {
                WaitForEvents(50);
            } catch (const std::exception&) {
            }
        }
        for (TConnectionRec* rec : closing)
            if (NodeOf(rec) && rec->Socket && !SocketClosed(*rec)) {
                rec->Socket->Close();
                if (rec->LoginState == lsLoggingOut) rec->LoginState = lsNotLoggedIn;
            }
    } catch (...) {
        manager_->LoginBusy = false;
        throw;
    }
    manager_->LoginBusy = false;
    UpdateAllNodes();
}

bool TfrmConnections::RunDatabaseDialog(QTreeWidgetItem* node, bool isNew) {
    TConnectionRec& rec = *RecordOf(node);
    QTreeWidgetItem* server = ServerNodeOf(node);
    const bool local = IsLocalServerName(rec.Server.str());
    TDatabasePart part = DatabasePartOf(rec);
    const std::string oldAlias = rec.Alias.str();
    const auto isDuplicate = [&](const std::string& alias) {
        return FindDatabase(rec.Server.str(), rec.Port.str(), alias) != nullptr;
    };
    for (;;) {
        if (!DatabaseDialog(part, nullptr, false, local, isDuplicate, this)) return false;
        const bool aliasChanged = !SameTextUser(part.Alias, oldAlias);
        const int count = CountAliases(server, part.Alias) - (isNew || !aliasChanged ? 1 : 0);
        if (isNew ? count < 1 : !(aliasChanged && count > 0)) break;
        ShowMessage(LangConst("MC_DATABASEALIASEXISTS", "Databáze s tímto aliasem už existuje."),
                    LangConst("MT_WARNING", "Upozornění"), MB_ICONWARNING);
    }
    ApplyDatabasePart(part, rec);
    if (rec.Platform == 3 || rec.Platform == 4)
        ShowMessage("Zvolená platforma dočasně vyžaduje ruční instalaci.", LangConst("MT_WARNING", "Upozornění"),
                    MB_ICONWARNING);
    SortChildren(server);
    SaveDatabase(node, isNew ? std::nullopt : std::optional<std::string>(oldAlias));
    UpdateNode(node);
    return true;
}

void TfrmConnections::AddDatabase() {
    QTreeWidgetItem* server = ServerNodeOf(FocusedNode());
    if (!server) return;
    QTreeWidgetItem* node = AddNode(server);
    TConnectionRec& rec = *RecordOf(node);
    CopyServerPart(*RecordOf(server), rec);
    rec.CheckTasks = true;
    rec.IsPublic = true;
    FocusNode(node);
    if (!RunDatabaseDialog(node, true)) FreeNode(node);
    vtConnections_->setFocus();
}

void TfrmConnections::DuplicateDatabase() {
    QTreeWidgetItem* focused = FocusedNode();
    if (!IsDatabaseNode(focused)) return;
    const TConnectionRec& from = *RecordOf(focused);
    QTreeWidgetItem* node = AddNode(focused->parent());
    TConnectionRec& rec = *RecordOf(node);
    CopyServerPart(from, rec);
    ApplyDatabasePart(DatabasePartOf(from), rec);
    rec.DbDescription = from.DbDescription;
    rec.IsPublic = from.IsPublic;
    rec.CheckTasks = from.CheckTasks;
    rec.LoginState = lsNotLoggedIn;
    FocusNode(node);
    if (!RunDatabaseDialog(node, true)) FreeNode(node);
    else vtConnections_->scrollToItem(node);
    vtConnections_->setFocus();
}

void TfrmConnections::EditDatabase() {
    QTreeWidgetItem* node = FocusedNode();
    if (!IsDatabaseNode(node)) return;
    TConnectionRec& rec = *RecordOf(node);
    const bool readOnly = !SocketClosed(rec) || rec.LoginState == lsLoggingIn || rec.LoginState == lsLoggingOut;
    if (!readOnly) {
        RunDatabaseDialog(node, false);
    } else {
        TDatabasePart part = DatabasePartOf(rec);
        std::optional<std::string> kind;
        if (GetDBTypeText) kind = GetDBTypeText(rec);
        const std::optional<std::string> oldKind = kind;
        const bool ok = DatabaseDialog(part, &kind, true, IsLocalServerName(rec.Server.str()), {}, this);
        std::string sent;
        if (ok && kind && kind != oldKind && rec.LoginState == lsLoggedIn && SendSetDbInfo &&
            NormalizeDbKind(*kind, sent) &&
            ShowMessage(LangConst("QRY_ADMIN_WARNING", "Opravdu?"), LangConst("MT_QUESTION", "Dotaz"),
                        MB_YESNO | MB_ICONQUESTION) == IDYES)
            SendSetDbInfo(rec, DbTypeParams(sent));
    }
    vtConnections_->setFocus();
}

void TfrmConnections::DeleteDatabaseAction() {
    QTreeWidgetItem* node = FocusedNode();
    if (!IsDatabaseNode(node)) return;
    if (ShowMessage(LangConst("STR_DELDBQUESTION", "Odstranit databázi?"), LangConst("MT_QUESTION", "Dotaz"),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    QTreeWidgetItem* parent = node->parent();
    const int index = parent->indexOfChild(node);
    QTreeWidgetItem* next = index + 1 < parent->childCount() ? parent->child(index + 1)
                            : index > 0                      ? parent->child(index - 1)
                                                             : parent;
    DeleteDatabase(node, true);
    FocusNode(next);
    UpdateNode(parent);
    vtConnections_->setFocus();
}

void TfrmConnections::AddServer() {
    QTreeWidgetItem* node = AddNode(nullptr);
    TConnectionRec& rec = *RecordOf(node);
    rec.Port = DefaultPort;
    FocusNode(node);
    for (;;) {
        if (!ServerDialog(rec, false, this)) {
            FreeNode(node);
            return;
        }
        if (CountServers(rec.Server.str(), rec.Port.str()) <= 1) break;
        ShowMessage(LangConst("MC_SERVERNAMEEXISTS", "Server s tímto názvem už existuje."),
                    LangConst("MT_WARNING", "Upozornění"), MB_ICONWARNING);
    }
    ++ServerCount;
    vtConnections_->sortItems(0, Qt::AscendingOrder);
    SaveServer(node);
    UpdateNode(node);
    vtConnections_->setFocus();
}

void TfrmConnections::EditServer() {
    QTreeWidgetItem* node = FocusedNode();
    TConnectionRec* rec = RecordOf(node);
    if (!rec || IsDatabaseNode(node)) return;
    const std::string oldServer = rec->Server.str();
    const std::string oldPort = rec->Port.str();
    TConnectionRec copy;
    CopyServerPart(*rec, copy);
    const bool readOnly = !SocketClosed(*rec) || HasLoggedInDatabase(node);
    for (;;) {
        if (!ServerDialog(copy, readOnly, this) || readOnly) return;
        const bool renamed = copy.Server != oldServer || copy.Port != oldPort;
        if (!renamed || CountServers(copy.Server.str(), copy.Port.str()) == 0) break;
        ShowMessage(LangConst("MC_SERVERNAMEEXISTS", "Server s tímto názvem už existuje."),
                    LangConst("MT_WARNING", "Upozornění"), MB_ICONWARNING);
    }
    CopyServerPart(copy, *rec);
    vtConnections_->sortItems(0, Qt::AscendingOrder);
    for (int i = 0; i < node->childCount(); ++i) CopyServerPart(*rec, *RecordOf(node->child(i)));
    SaveServer(node, oldPort, oldServer);
    UpdateAllNodes();
    vtConnections_->setFocus();
}

void TfrmConnections::DeleteServerAction() {
    QTreeWidgetItem* node = FocusedNode();
    if (!node || IsDatabaseNode(node)) return;
    if (ShowMessage(LangConst("STR_DELSERVERQUESTION", "Odstranit server?"), LangConst("MT_QUESTION", "Dotaz"),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const int index = vtConnections_->indexOfTopLevelItem(node);
    QTreeWidgetItem* next = vtConnections_->topLevelItem(index + 1) ? vtConnections_->topLevelItem(index + 1)
                                                                    : vtConnections_->topLevelItem(index - 1);
    DeleteServer(node);
    --ServerCount;
    FocusNode(next);
    vtConnections_->setFocus();
}

void TfrmConnections::ChangeDatabaseKind() {
    if (manager_->LoginBusy) return;
    TConnectionRec* rec = FocusedRecord();
    if (!rec || !GetDBTypeText || !SendSetDbInfo) return;
    if (ShowMessage(LangConst("QRY_ADMIN_WARNING", "Opravdu?"), LangConst("MT_QUESTION", "Dotaz"),
                    MB_YESNO | MB_ICONQUESTION) != IDYES ||
        rec->LoginState != lsLoggedIn)
        return;
    const std::string kind = GetDBTypeText(*rec);
    std::string answer = kind;
    const std::string caption = LangFormat("QRY_CHANGE_DBTYPE", {kind, ":"}, "%s %s");
    if (!InputLineDialog(caption, kind + " ->", answer, {}, this)) return;
    std::string sent;
    // Only the kinds the server knows go out.
    if (!NormalizeDbKind(answer, sent)) {
        ShowMessage(LangConst("STR_DBTYPE_INVALID", "Neznámý typ databáze"), LangConst("MT_ERROR", "Chyba"),
                    MB_ICONERROR, answer);
        return;
    }
    if (sent != kind) SendSetDbInfo(*rec, DbTypeParams(sent));
}

void TfrmConnections::ImportAction() {
    odImport_.InitialDir = DialogFolder;
    odImport_.FileName.clear();
    if (!odImport_.Execute(this)) return;
    try {
        ImportConnectionsFile(odImport_.FileName);
    } catch (const std::exception& e) {
        ShowMessage(e.what(), "", MB_OK);
    }
}

void TfrmConnections::ExportAction() {
    QTreeWidgetItem* node = FocusedNode();
    if (!node) return;
    sdExport_.InitialDir = DialogFolder;
    sdExport_.FileName =
        ExportFileName(*RecordOf(node), IsDatabaseNode(node), GetComputerNameText(true), sdExport_.DefaultExt);
    if (!sdExport_.Execute(this)) return;
    try {
        ExportNode(node, sdExport_.FileName);
    } catch (const std::exception& e) {
        ShowMessage(LangConst("MBC_CONNSAVEERROR", "Seznam spojení nelze uložit."), LangConst("MT_ERROR", "Chyba"),
                    MB_ICONERROR, e.what());
    }
}

void TfrmConnections::SaveConsoleAction() {
    sdConsole_.InitialDir = DialogFolder;
    sdConsole_.FileName.clear();
    if (!sdConsole_.Execute(this)) return;
    WriteFileAtomic(sdConsole_.FileName, FromQString(seConsole_->toPlainText()));
}

void TfrmConnections::DoubleClicked(QTreeWidgetItem* node) {
    if (!node) return;
    if (IsDatabaseNode(node)) {
        UpdateActions();
        if (manager_->LoginBusy || !acDBOpen->isEnabled()) return;
        if (OnAssignNilConnection) {
            OnAssignNilConnection(*this);
            CloseAll();
        }
        FocusNode(node);
        acDBOpen->trigger();
        return;
    }
    if (node->childCount() == 0) {
        UpdateActions();
        if (acConnect->isEnabled()) acConnect->trigger();
    }
}

void TfrmConnections::FocusChanged(QTreeWidgetItem* node) {
    TConnectionRec* rec = RecordOf(node);
    if (rec && rec->LoginState == lsLoggedIn) {
        CurrentConnection = rec;
        if (OnCurrentDatabaseChange) OnCurrentDatabaseChange(*rec);
    }
    UpdateActions();
}

void TfrmConnections::MoveDatabase(QTreeWidgetItem* node, QTreeWidgetItem* target) {
    QTreeWidgetItem* server = ServerNodeOf(target);
    if (!IsDatabaseNode(node) || !server || server == node->parent()) return;
    TConnectionRec& rec = *RecordOf(node);
    if (FindDatabaseNode(server, rec.Alias.str())) return;
    DeleteDatabase(node, false);
    QTreeWidgetItem* oldServer = node->parent();
    oldServer->removeChild(node);
    server->addChild(node);
    CopyServerPart(*RecordOf(server), rec);
    SortChildren(server);
    SaveDatabase(node);
    FocusNode(node);
    UpdateNode(oldServer);
    UpdateNode(server);
}

void TfrmConnections::DropFiles(const std::vector<std::string>& files) {
    QTreeWidgetItem* server = FindServerNode("localhost", "4050");
    if (!server) {
        server = AddNode(nullptr);
        RecordOf(server)->Server = "localhost";
        RecordOf(server)->Port = "4050";
        SaveServer(server);
        ++ServerCount;
    }
    QTreeWidgetItem* last = nullptr;
    for (const std::string& file : files) {
        const std::string alias = FromQString(QFileInfo(ToQString(file)).completeBaseName()).substr(0, 50);
        if (file.size() >= 261 || FindDatabaseNode(server, alias)) continue;
        last = AddDatabaseNode(server, alias, file, {});
    }
    if (!last) return;
    server->setExpanded(true);
    FocusNode(last);
    UpdateNode(server);
    if (files.size() == 1) {
        UpdateActions();
        acDBEdit->trigger();
    }
}

}  // namespace kx
