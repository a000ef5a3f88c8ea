// What other windows ask of the connections frame: menus of connections and
// databases, more lookups, and the console lines of commands, actions,
// application links and user forms.
#include <QAction>
#include <QMenu>
#include <QTreeWidget>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_defs.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/text/tick_counter.h"
#include "common/text/time_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

std::string Stamp() { return "[" + DateTimeToDEF_DateTimeFormat(Now()) + "] "; }

QAction* AddRecordItem(QMenu* menu, const std::string& caption, TConnectionRec* rec) {
    QAction* item = menu->addAction(ToQString(caption));
    item->setData(QVariant::fromValue<quintptr>(reinterpret_cast<quintptr>(rec)));
    return item;
}

}  // namespace

std::string TfrmConnections::ServerCaption(const TConnectionRec& rec) const {
    return TrimmedLower(rec.Server.str()) == "localhost" ? LocalHostAlias : rec.Server.str();
}

bool TfrmConnections::FocusDatabase(const std::string& server, const std::string& port, const std::string& alias) {
    QTreeWidgetItem* node = FindDatabaseNode(FindServerNode(server, port), alias);
    if (!node) return false;
    FocusNode(node);
    CurrentConnection = RecordOf(node);
    return true;
}

int TfrmConnections::LoggedInDatabases(std::string& names) const {
    names.clear();
    int count = 0;
    for (QTreeWidgetItem* node : AllNodes()) {
        const TConnectionRec& rec = *RecordOf(node);
        if (!IsDatabaseNode(node) || rec.LoginState != lsLoggedIn) continue;
        if (count++) names += "\r\n";
        names += ConnectionDisplayName(&rec, LocalHostAlias);
    }
    return count;
}

bool TfrmConnections::AnyBusy(bool includeLogin) const {
    for (QTreeWidgetItem* node : AllNodes()) {
        const TConnectionRec& rec = *RecordOf(node);
        if (ConnectionBusy(rec.Socket.get())) return true;
        if (includeLogin && (rec.LoginState == lsLoggingIn || rec.LoginState == lsLoggingOut)) return true;
    }
    return false;
}

uint32_t TfrmConnections::GetLoginPause() const {
    const uint32_t* ticks = manager_->LoginDialogTicks;
    return ticks[1] > ticks[0] ? ticks[1] - ticks[0] : 0;
}

void TfrmConnections::ResetLoginPause() { manager_->LoginDialogTicks[0] = manager_->LoginDialogTicks[1] = 0; }

bool TfrmConnections::DropQueued(const TConnectionRec* rec) {
    return manager_->DropQueued(rec ? rec->Socket.get() : nullptr);
}

bool TfrmConnections::HasQueuedCommands(const TConnectionRec& rec) const {
    return manager_->HasQueuedCommands(rec.Socket.get());
}

void TfrmConnections::DoRequesterActivity(int kind, const std::string& requesterId, bool started) {
    if (!manager_->OnRequesterActivity) return;
    try {
        manager_->OnRequesterActivity(kind, requesterId, started);
    } catch (const std::exception&) {
        // a failing window list must not stop the request
    }
}

void TfrmConnections::FillConnectionsMenu(QMenu* menu, bool onlyConnected) const {
    for (QTreeWidgetItem* node : AllNodes()) {
        TConnectionRec* rec = RecordOf(node);
        const bool connected = IsConnected(rec->Socket.get()) || (!IsDatabaseNode(node) && HasLoggedInDatabase(node));
        if (onlyConnected && !connected) continue;
        AddRecordItem(menu, IsDatabaseNode(node) ? "     " + rec->Alias.str() : ServerCaption(*rec), rec);
    }
}

void TfrmConnections::FillDatabasesMenu(QMenu* menu, bool onlyLoggedIn, const std::vector<std::string>& list,
                                        int tag) const {
    const auto add = [&](TConnectionRec* rec) {
        if (rec && (!onlyLoggedIn || rec->LoginState == lsLoggedIn))
            AddRecordItem(menu, ServerCaption(*rec) + " - " + rec->Alias.str(), rec);
    };
    if (tag == -1)
        for (const std::string& line : list) {
            std::string server, port, alias;
            SplitConnectionPath(line.substr(line.find('=') + 1), server, port, alias);
            add(FindDatabase(server, port, alias));
        }
    if (tag != 0 && !menu->actions().isEmpty()) return;
    for (QTreeWidgetItem* node : AllNodes())
        if (IsDatabaseNode(node)) add(RecordOf(node));
}

void TfrmConnections::LogOMSActivity(const std::string& request, const std::string& params) {
    AddConsoleLine(Stamp() + "OMS:  " + request + " " + params, acOMSActivity->isChecked());
}

void TfrmConnections::LogActionActivity(const std::string& component, const std::string& kind,
                                        const std::string& action) {
    AddConsoleLine(Stamp() + "CAC:  " + component + "> " + kind + " " + action, acOMSActivity->isChecked());
}

void TfrmConnections::LogAppLinkActivity(const std::string& name, const std::string& event, const std::string& detail) {
    AddConsoleLine(Stamp() + "APP:  " + name + "> " + event + " " + detail, acOMSActivity->isChecked());
}

void TfrmConnections::LogFormActivity(const std::string& name, const std::string& text, const std::string& detail) {
    AddConsoleLine(Stamp() + name + " " + text + "> " + detail, acIFMActivity->isChecked());
}

void TfrmConnections::ShowPopupMenu(const QPoint& at) {
    UpdateActions();
    const TConnectionRec* rec = FocusedRecord();
    const bool database = rec && !rec->Alias.empty();
    QMenu menu(this);
    // Server items where no database is focused, database items (and the
    // list exchange) only on a database.
    for (QAction* action : {acConnect, acDisconnect, acServerAdd, acServerEdit, acServerDel})
        if (!database) menu.addAction(action);
    for (QAction* action : {acDBOpen, acDBOpenAs, acDBClose, acDBAdd, acDBEdit, acDBDuplicate, acDBDel, acDBChangeType,
                            acStop, acImportCon, acExportCon})
        if (database || action == acDBAdd) menu.addAction(action);
    menu.addSeparator();
    menu.addAction(acCloseAllConnections);
    menu.exec(vtConnections_->viewport()->mapToGlobal(at));
}

}  // namespace kx
