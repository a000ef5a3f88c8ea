// Logging a database in for commands and menus, and the small menus that
// pick a database.
#include <QAction>
#include <QApplication>
#include <QMenu>

#include "client/core/connections/connection_data.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"

namespace kx {

// The connections of the tree that a one-connection login closes: connected
// servers without a login, and every other database that is logged in or
// connected.
std::vector<TConnectionRec*> TfrmMain::OtherConnections(const TConnectionRec* target) const {
    // Collects the records before any is disconnected, so the caller can close them without
    // walking a tree that changes under it. Without a connections frame the list is empty.
    std::vector<TConnectionRec*> others;
    TfrmConnections* frame = Connections();
    if (!frame) return others;
    for (QTreeWidgetItem* node : frame->AllNodes()) {
        TConnectionRec* rec = frame->RecordOf(node);
        if (!rec || rec == target) continue;
        // The condition binds as server entry ? (not logged in and connected) : (logged in or
        // connected). A server entry that is logged in is therefore left out, while a database
        // whose socket has closed but whose state is still lsLoggedIn is included.
        if (rec->IsServerEntry ? rec->LoginState == lsNotLoggedIn && IsConnectedRec(rec)
                               : rec->LoginState == lsLoggedIn || IsConnectedRec(rec))
            others.push_back(rec);
    }
    return others;
}

// Runs a whole login and returns when it has ended: wait for busy windows, find the database,
// close the others if one connection is the rule, drop a stale connection, connect and wait for
// the answer. The waits let other code run, so the state is checked again after them.
int TfrmMain::LoginDatabase(const std::string& server, const std::string& port, const std::string& alias,
                            bool openAs) {
    TfrmConnections* frame = Connections();
    if (!frame) return lrFailed;
    TConnectionsManager& manager = frame->Manager();
    // LoginBusy admits one login at a time; a second call made during one of the waits leaves here
    // without touching anything. The flag also serves to cancel: when other code clears it, the
    // waits below end early.
    if (manager.LoginBusy) return lrNotDone;
    manager.LoginBusy = true;
    // Lowers the flag and stops the timer on whichever return is taken. It is declared before the
    // AskLogin guard below, so it runs last and AskLogin is restored while the login still counts
    // as busy.
    struct TClear {
        TConnectionsManager& m;
        QTimer& pm;
        ~TClear() {
            m.LoginBusy = false;
            pm.stop();
        }
    } clear{manager, TimerPM};
    const auto stillOurs = [&] { return manager.LoginBusy && !Stopping(); };

    // Windows at work hold the login back.
    TimerPM.start();
    // The question is asked anew with allow set to true, so the login goes on as soon as
    // DskBeforeLoadDesktop leaves it true.
    WaitFor([this] {
        bool allow = true;
        DskBeforeLoadDesktop(allow);
        return allow;
    }, -1);
    TimerPM.stop();
    if (!stillOurs()) return lrNotDone;

    // An unknown database touches no connection.
    TConnectionRec* target = frame->FindDatabase(server, port.empty() ? "4050" : port, alias);
    if (!target) return lrFailed;

    if (KartexConf().OneConnection) {
        // The others are closed one after another. A return in the middle leaves those already
        // closed as they are.
        for (TConnectionRec* other : OtherConnections(target)) {
            frame->DisconnectNode(frame->NodeOf(other));
            TimerPM.start();
            const bool done = WaitFor(
                [&] {
                    // Leaving lsLoggingOut is not enough: commands still queued for that
                    // connection must be gone too.
                    return !manager.LoginBusy ||
                           (other->LoginState != lsLoggingOut && !frame->HasQueuedCommands(*other));
                },
                LoginWaitMs);
            TimerPM.stop();
            // A cancelled login also ends the wait with true, so this test must come before done
            // is trusted.
            if (!stillOurs()) return lrNotDone;
            if (!done) {
                Warning("Databáze " + other->Alias.str() + " je aktivní, nelze ji odpojit.");
                return lrNotDone;
            }
        }
    }

    if (IsConnectedRec(target) && target->LoginState != lsLoggedIn) {
        // A connection left over from an earlier attempt goes first.
        frame->DisconnectNode(frame->NodeOf(target));
        const bool closed = WaitFor([&] { return !manager.LoginBusy || !IsConnectedRec(target); }, LoginWaitMs);
        if (!stillOurs()) return lrFailed;
        if (!closed) {
            Warning("Spojení " + target->Server.str() + " je aktivní, nelze je zavřít.");
            return lrFailed;
        }
    }
    // Reached with a database that was logged in all along: success, with no new connect and no
    // change of focus.
    if (target->LoginState == lsLoggedIn) return lrLoggedIn;

    // openAs makes this one login ask for the user. With AskLogin false and openAs true the record
    // holds true until the function returns, and then false again.
    const bool askLogin = target->AskLogin;
    target->AskLogin = askLogin || openAs;
    struct TRestore {
        TConnectionRec* rec;
        bool value;
        ~TRestore() { rec->AskLogin = value; }
    } restore{target, askLogin};
    frame->ConnectDatabase(*target);
    // A socket missing or closed right after the connect fails at once instead of waiting out
    // LoginWaitMs.
    if (!target->Socket || target->Socket->State() == wsClosed) return lrFailed;
    // Both pauses are reset before the wait because their sum is handed to it below; pauses from
    // earlier work must not count for this login.
    frame->ResetLoginPause();
    ResetUpdatePause();
    TimerPM.start();
    const bool answered = WaitFor(
        [&] {
            // Three things end the wait: a cancel, a refused login, and a login that is done with
            // the connection still up.
            return !manager.LoginBusy || target->LoginState == lsLoginFailed ||
                   (IsConnectedRec(target) && target->LoginState == lsLoggedIn);
        },
        LoginWaitMs, [&] { return static_cast<int>(frame->GetLoginPause() + GetUpdatePause()); });
    TimerPM.stop();
    if (!answered) {
        if (!Stopping()) Warning("Databáze " + target->Alias.str() + " neodpověděla na požadavek připojení.");
        return lrFailed;
    }
    // An answer may have been a refusal or a cancel, so the state decides, not the result of the
    // wait.
    if (target->LoginState != lsLoggedIn || !stillOurs()) return lrFailed;
    frame->FocusDatabase(target);
    return lrLoggedIn;
}

// ------------------------------------------------------------------ menus

void TfrmMain::FillDatabaseMenu(QMenu* menu, bool onlyLoggedIn, const std::function<void(TConnectionRec*)>& click) {
    // Cleared first, so that without a connections frame the menu ends up empty rather than
    // showing old entries.
    menu->clear();
    TfrmConnections* frame = Connections();
    if (!frame) return;
    frame->FillDatabasesMenu(menu, onlyLoggedIn, LoginDatabases, 0);
    for (QAction* action : menu->actions()) {
        // FillDatabasesMenu leaves the record's address in the action's data. The click handler is
        // copied into the connection, as it is called long after this function has returned.
        auto* rec = reinterpret_cast<TConnectionRec*>(action->data().value<quintptr>());
        connect(action, &QAction::triggered, this, [click, rec] { click(rec); });
    }
}

void TfrmMain::FillOpenDatabaseMenu() {
    // A nonzero tag on the menu keeps its present contents.
    if (pumOpenDB_->property("tag").toInt() != 0) return;
    FillDatabaseMenu(pumOpenDB_, false, [this](TConnectionRec* rec) { OpenDatabaseMenuClick(rec); });
}

void TfrmMain::OpenDatabaseMenuClick(TConnectionRec* rec) {
    TfrmConnections* frame = Connections();
    if (!rec || !frame) return;
    // The click toggles: a database not logged in or refused is logged in, and one in any other
    // state, a login under way included, is disconnected.
    if (rec->LoginState != lsNotLoggedIn && rec->LoginState != lsLoginFailed)
        frame->DisconnectNode(frame->NodeOf(rec));
    else
        LoginDatabase(rec->Server.str(), rec->Port.str(), rec->Alias.str(), false);
}

void TfrmMain::PopupSourceDatabases(QPoint point) {
    if (Stopping()) return;
    FillDatabaseMenu(pumChooseSrcDB_, true, [this](TConnectionRec* rec) { SourceDatabaseClick(rec); });
    // With no logged-in database to offer, the connections window comes forward in place of an
    // empty menu.
    if (pumChooseSrcDB_->isEmpty()) {
        if (frmConns_) BringFormToTop(frmConns_);
        return;
    }
    pumChooseSrcDB_->addSeparator();
    // Added after FillDatabaseMenu has connected its actions, so this entry gets its own handler;
    // its null record stands for the connections window.
    QAction* all = pumChooseSrcDB_->addAction(frmConns_ ? frmConns_->windowTitle() : QString("Spojení"));
    connect(all, &QAction::triggered, this, [this] { SourceDatabaseClick(nullptr); });
    pumChooseSrcDB_->popup(point);
}

void TfrmMain::SourceDatabaseClick(TConnectionRec* rec) {
    TQVC_Form* window = ActiveChildForm();
    if (!window) return;
    if (!rec) {
        if (frmConns_) BringFormToTop(frmConns_);
        return;
    }
    // The rights of the chosen database decide: a window class it hides is refused before the
    // window's connection changes.
    if (TKartexOpenDatabase* session = SessionOf(rec, false);
        session && session->IsSecHidden("Sec.Hide." + window->ClassName())) {
        const int index = IndexOfSecHideItem(session->SecHideItems, "Sec.Hide." + window->ClassName());
        Warning(LangFormat("SEC_HIDE_DENIED", {session->SecHideItems[index].Caption}, "Okno \"%s\" je pro vás skryto."));
        return;
    }
    // The console needs just an open connection; the other windows need a login as well.
    if (window->ClassName() == "TfrmSrvConsole") {
        if (IsConnectedRec(rec)) window->SetConnection(rec);
        return;
    }
    if (!IsConnectedRec(rec) || rec->LoginState != lsLoggedIn) return;
    // A common database can be given to the home page alone; the other windows keep the connection
    // they have.
    if (window->ClassName() == "TfrmHomePage" || !rec->IsCommon) window->SetConnection(rec);
}

}  // namespace kx
