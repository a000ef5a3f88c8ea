// The main window follows the databases that open and close: the session of
// a new login, the connection handed to the waiting windows one per tick,
// the windows that lose their connection, and the server's messages.
#include <QApplication>

#include "client/ui/admin/classes/classes_manager.h"
#include "client/ui/admin/schema/icons_window.h"
#include "client/ui/admin/schema/schema_editor_form.h"
#include "client/core/connections/connection_data.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/core/caches/solution_versions.h"
#include "client/core/connections/tmp_connection_request.h"
#include "client/core/caches/user_record_lists.h"
#include "common/files/version_info.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/connections/errors_list_form.h"
#include <QComboBox>
#include <QMenu>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/session/main_form_session_handlers.h"
#include "client/ui/main/session/main_form_reminders.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {
bool LoggedInRec(const TConnectionRec* rec) { return rec && rec->LoginState == lsLoggedIn; }
// Null counts as gone. This is not the opposite of LoggedInRec: a state named in neither test is
// neither logged in nor gone.
bool GoneRec(const TConnectionRec* rec) {
    return !rec || rec->LoginState == lsNotLoggedIn || rec->LoginState == lsLoggingOut;
}
}  // namespace

// The active child window's connection comes first, then the current one of the connections
// window; both must be logged in. The last resort is returned as the connections window gives it,
// so callers such as ConnectionInfo check for null and the login state.
TConnectionRec* TfrmMain::GetActiveConnection() const {
    if (TQVC_Form* active = ActiveChildForm(); active && LoggedInRec(active->GetConnection()))
        return active->GetConnection();
    TfrmConnections* frame = Connections();
    if (!frame) return nullptr;
    if (LoggedInRec(frame->CurrentConnection)) return frame->CurrentConnection;
    return frame->GetActiveConnection();
}

// Wires the session to the main window, sends its first requests, remembers the login data and
// starts the timer that hands the connection to waiting windows. The actions and the status bar
// are brought up to date last, when the session can already be found.
void TfrmMain::DoDatabaseOpened(TConnectionRec& connection) {
    if (Stopping()) return;
    TfrmConnections* frame = Connections();
    // A connection with neither an alias nor a database name gets no session wiring and no timer,
    // only the general updates below.
    if (!connection.Alias.empty() || !connection.DatabaseName.empty()) {
        if (frame) frame->CurrentConnection = &connection;
        TKartexOpenDatabase* session = openDatabases_->GetSession(&connection);
        if (session) {
            session->OnServerError = [this](const std::string& text) { AddServerError(text); };
            session->OnThemesChange = [this](TKartexOpenDatabase& s, bool begin, bool noNew) {
                SessionThemesLoad(s, begin, noNew);
            };
            session->OnLoadStateChange = [this](TKartexOpenDatabase& s, uint16_t added, uint16_t removed) {
                SessionLoadStateChange(s, added, removed);
            };
            session->OnIconsChange = [](TKartexOpenDatabase& s, bool begin, bool, bool) {
                // The handler is called at the start of a change as well; the windows reload when
                // it is over.
                if (begin) return;
                ReloadIconWindows(s);
                ShowClassesManagerIcons(s);
            };
            FillSecurityEntries(*session);
            // The rights come with the database information.
            session->OnAdminChange = [this](TKartexOpenDatabase& s, bool) { setSecurity2(&s, s.GetSecurityLevel()); };
            executor_->InstallReplyHandlers(*session);
            InstallSessionToolHandlers(*this, *session);
            session->OnNewObjectFormCancelled = [this](TKartexOpenDatabase& s, const TRPL_KEY& key,
                                                       const std::string& caption) {
                NewObjectFormCancelled(&s, key, caption);
            };
            session->OnOpenObjectForm = [this](TKartexOpenDatabase& s, const TRPL_KEY& key, const std::string& params,
                                               const std::string& caption, int mode, bool editable,
                                               const std::string& user, const std::string& location,
                                               const std::string& langId, QObject*& window) {
                TQVC_Form* form = OpenUserForm(&s, key, params, caption, mode, editable, user, location, langId);
                // The caller gets the window through the reference, null if none was opened, and 0
                // for success or 1 for failure.
                window = form;
                return form ? 0 : 1;
            };
            session->OnRemindersChange = [this](TKartexOpenDatabase& s, bool, bool hasReminder) {
                SessionRemindersChanged(*this, s, hasReminder);
            };
            // A 3.x or common database's views came: the Show menu follows when it is the active one.
            session->OnTemplateHeaders = [this](TKartexOpenDatabase& s) {
                if (&s == ActiveSession()) FollowActiveSession(true);
            };
            session->RemindersShow = KartexConf().RemindersShow;
            // Comes after the handlers above, so that they are in place when the replies to these
            // requests arrive.
            StartSessionRequests(*session, connection);
            // The file is named after the connection. DoCloseConnection writes the flags back
            // under the same name when the program is stopping.
            LoadObjPropValueFlags(session->ValueFlags, UserFile(ConnectionFileName(&connection) + ".pfv"));
        }
        openDatabases_->LastServer = connection.Server.str();
        openDatabases_->LastPort = connection.Port.str();
        openDatabases_->LastAlias = connection.Alias.str();
        openDatabases_->LastUser = connection.LoginUser.empty() ? connection.UserName.str() : connection.LoginUser.str();
        if (KartexConf().DBOpenMin && frmConns_) frmConns_->hide();
        EnableDatabaseActions(connection);
        if (Hooks.DatabaseOpenChanged) Hooks.DatabaseOpenChanged(connection, true);
        // Set before the timer starts: TimerDBOpenedTimer gives up when it finds no connection
        // here.
        TimerDBOpenedConnection = &connection;
        TimerDBOpened.start();
    }
    tbAboutInfo_1->setVisible(false);
    tbAboutInfo_2->setVisible(false);
    UpdateStatusBar(1, StatusText(3));
    // 4.x databases keep their themes inside solutions.
    const bool solutionThemes = SessionOf(&connection, false) && connection.DbVersion.a == 4;
    acThemes->setVisible(!solutionThemes);
    acThemes->setEnabled(!solutionThemes);
    miThemes->setVisible(!solutionThemes);
    if (Hooks.SolutionChanged) Hooks.SolutionChanged(SessionOf(&connection));
    FollowActiveSession(true);
    ShowCurrentSolution();
    UpdateActions();
    // The interval is set even with refreshing switched off; only the start depends on the option.
    AutoRefreshTimer.setInterval(KartexConf().AutoRefreshInterval);
    if (KartexConf().AutoRefresh) AutoRefreshTimer.start();
}

// The first requests of a new login: a common database only reads its
// views; others their user information, then solutions (4.x) or themes (3.x)
// and the icon library.
void TfrmMain::StartSessionRequests(TKartexOpenDatabase& session, TConnectionRec& connection) {
    // Decides whether the reminder timer runs: the settings 0 and 1 start it, any other value
    // stops it where it is handled below.
    const bool reminders = KartexConf().RemindersShow == 0 || KartexConf().RemindersShow == 1;
    const auto startViews = [&] {
        // The tag goes back to 0 before the start, so the views timer begins from the same state
        // at each login.
        session.TimerViewsTag = 0;
        session.TimerViews.start();
    };
    // Returns before the database information, themes, solutions and icons are asked for.
    if (connection.IsCommon) {
        bSolutions->setEnabled(true);
        startViews();
        if (reminders) session.TimerReminders.start(); else session.TimerReminders.stop();
        return;
    }
    session.LoadDBInfo();
    // With generation 4 the button stays off until iAfterSolutionChange or DoCloseConnection
    // enables it again.
    bSolutions->setEnabled(session.Generation() != 4);
    if (session.Generation() == 4) {
        session.LoadSolutionList();
        session.LoadIcons();
        if (reminders) session.TimerReminders.start(); else session.TimerReminders.stop();
    } else {
        session.LoadThemes();
        session.LoadIcons();
        startViews();
    }
}

// One waiting window gets the connection per tick; the home page (or the
// command that waited for the login) follows the last one.
void TfrmMain::TimerDBOpenedTimer() {
    // Stopped first and started again only on the paths that want another tick. With three
    // unconnected windows that accept the connection, ticks one to three serve one window each;
    // the fourth finds none and goes on to the waiting command or the home page.
    TimerDBOpened.stop();
    TfrmConnections* frame = Connections();
    // A pending theme-filter pass or a login procedure goes first.
    if ((TimerThemesFilter.isActive() && !TimerThemesFilter.Running) || (frame && frame->Manager().LoginBusy)) {
        TimerDBOpened.start();
        return;
    }
    TConnectionRec* c = TimerDBOpenedConnection;
    if (!c) return;
    if (GoneRec(c)) {
        TimerDBOpenedConnection = nullptr;
        return;
    }
    // Stays true when the session cannot be found yet, which leads to another tick instead of the
    // home page.
    bool assigned = true;
    if (SessionOf(c)) {
        // With DBSelectOnOpen off no window is served, and the first tick with a session goes
        // straight to the command or the home page.
        assigned = KartexConf().DBSelectOnOpen && AssignConnectionToWindows(c, true);
        // Connecting a window can change the state seen before the call: a close may have cleared
        // this field, or a new login may have put its own connection here and started the timer
        // for it. The record is looked at only if it is still the waiting one.
        if (TimerDBOpenedConnection != c) return;
        if (GoneRec(c)) {
            TimerDBOpenedConnection = nullptr;
            return;
        }
        // The session went while the record did not: try again at the next tick.
        if (!SessionOf(c)) assigned = true;
        if (!assigned) {
            const bool pending = Hooks.RunPendingCommand && Hooks.RunPendingCommand();
            // A command that waited for the login takes the place of the home page.
            if (!pending && Hooks.ShowHomePage) {
                // A home page already open on this connection is enough; one that belongs to
                // another connection does not count.
                bool hasHomePage = false;
                for (TQVC_Form* form : ChildForms())
                    if (form->ClassName() == "TfrmHomePage" && form->GetConnection() == c) hasHomePage = true;
                if (!hasHomePage) Hooks.ShowHomePage(*c, true);
            }
        }
    }
    if (assigned) TimerDBOpened.start();
}

// Gives the connection to at most one window per call. True means that a window took it or that
// the connection is no longer usable, false that no window was left to take it. With
// onlyUnconnected, windows on another connection keep theirs; without it they are switched over.
bool TfrmMain::AssignConnectionToWindows(TConnectionRec* c, bool onlyUnconnected) {
    // Collected before the loop, since closing or connecting a form may change the list of
    // children. The connections window and the error list are left out.
    std::vector<QWidget*> windows;
    for (QObject* child : children())
        if (auto* w = qobject_cast<QWidget*>(child); w && w->isWindow() && w != frmConns_.data() && w != errorsList_.data())
            windows.push_back(w);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // Looked up anew in each round, because the form handled before may have ended the session
        // or the login.
        TKartexOpenDatabase* session = SessionOf(c);
        if (!session || !LoggedInRec(c)) return true;
        auto* form = qobject_cast<TQVC_Form*>(*it);
        if (!form) {
            // Not a client window: it cannot take a connection; say so once and go on.
            if (!(*it)->property("kxReported").toBool() && (*it)->metaObject()->className() != std::string("QMenu")) {
                (*it)->setProperty("kxReported", true);
                AddServerError(std::string("AssignConnectionToWindows: unknown form type ") +
                               (*it)->metaObject()->className());
            }
            continue;
        }
        // Windows being destroyed and those of class TfrmUFDFormD are left as they are, neither
        // connected nor closed.
        if (form->Destroying() || form->ClassName() == "TfrmUFDFormD") continue;
        const bool take = onlyUnconnected ? form->GetConnection() == nullptr : form->GetConnection() != c;
        if (!take) continue;
        const int index = form->GetSecHideIndex();
        // Index 0 means that the window has no entry in the list of hidden items. An index past
        // the end is ignored, and a window whose entry is hidden is closed rather than connected.
        if (index != 0 && index < static_cast<int>(session->SecHideItems.size()) &&
            session->IsSecHidden(session->SecHideItems[index].Name)) {
            form->close();
            continue;
        }
        const std::string name = form->ClassName();
        // On a common database only these three classes may take the connection; other waiting
        // windows are closed.
        if (c->IsCommon && name != "TfrmHomePage" && name != "TfrmReportsUI" && name != "TfrmSrvConsole") {
            form->close();
            continue;
        }
        form->SetConnection(c);
        // A form may refuse the connection. It is then closed and the search goes on, so that the
        // call does not end on a window that took nothing.
        if (!form->GetConnection()) {
            form->close();
            continue;
        }
        return true;
    }
    return false;
}

// Runs before the connection closes: the session is made inactive first, then the windows let go
// of the connection. The close is not vetoed here, as allow is set to true on the way out.
void TfrmMain::DoBeforeCloseConnection(TConnectionRec& connection, bool& allow) {
    if (TKartexOpenDatabase* session = SessionOf(&connection)) session->SetActive(false);
    AutoRefreshTimer.stop();
    AssignNilConnectionToWindows(&connection);
    allow = true;
}

// Null stands for all connections: every child form but the connections window then loses its own.
// A form that throws gets its box, and the loop goes on with the next.
void TfrmMain::AssignNilConnectionToWindows(TConnectionRec* connection) {
    const std::vector<TQVC_Form*> forms = ChildForms();
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TQVC_Form* form = *it;
        if (form == frmConns_.data() || (connection && form->GetConnection() != connection)) continue;
        try {
            form->SetConnection(nullptr);
        } catch (const std::exception& e) {
            ExceptionBox("AssignNilConnectionToWindows", e.what());
        }
    }
}

// A connection closed: its waiting one-shot requests return, the actions
// and panels follow what is still logged in, its windows lose it.
void TfrmMain::DoCloseConnection(TConnectionRec& connection) {
    // Also while stopping: nothing may keep the connection past its record.
    if (Hooks.DatabaseOpenChanged) Hooks.DatabaseOpenChanged(connection, false);
    // While stopping, the value flags are saved if there are any, and the updates of windows and
    // actions below are left out.
    if (Stopping()) {
        if (TKartexOpenDatabase* session = SessionOf(&connection, false); session && session->ValueFlags.size())
            SaveObjPropValueFlags(session->ValueFlags, UserFile(ConnectionFileName(&connection) + ".pfv"));
        return;
    }
    UpdateActions();
    bSolutions->setEnabled(true);
    ReleaseTmpRequests(&connection);
    if (!connection.Alias.empty() || !connection.DatabaseName.empty()) UpdateDatabaseActions(connection);
    try {
        if (Hooks.CloseReminderWindows) Hooks.CloseReminderWindows(&connection);
        // DoBeforeCloseConnection has made this pass too; here it reaches windows that still hold
        // the connection. Whatever gets out of it is dropped, so that the session is deactivated
        // below in any case.
        try {
            AssignNilConnectionToWindows(&connection);
        } catch (...) {
        }
    } catch (const std::exception& e) {
        ReportException("CloseReminderWindows", e);
    }
    openDatabases_->DeactivateConnection(&connection);
    // A tick still to come then finds null and ends without touching the record.
    if (TimerDBOpenedConnection == &connection) TimerDBOpenedConnection = nullptr;
    ClearDatabasePanels();
    FollowActiveSession(true);
    ShowCurrentSolution();
    if (ProgressManager) ProgressManager->EndAll();
    UpdateStatusBar(1, StatusText(3));
}

void TfrmMain::iAfterSolutionChange(TKartexOpenDatabase* session) {
    // Calls that come before the window is fully created or while it is stopping have nothing to
    // update.
    if (!created_ || Stopping()) return;
    // Only sessions of the list count; anything else is reported and skipped.
    if (session && !openDatabases_->FindSession(session)) {
        AddServerError("iAfterSolutionChange: unknown session");
        return;
    }
    bSolutions->setEnabled(true);
    if (Hooks.SolutionChanged) Hooks.SolutionChanged(session);
    FollowActiveSession(true);
    ShowCurrentSolution();
    // The version warnings need solutions that came from the server; in any other load state no
    // check is made.
    if (session && session->Active && session->Solutions && session->Solutions->LoadState() == slsFromServer)
        for (const std::string& warning :
             RequiredVersionWarnings(*session->Solutions, ProgramVersionInfo().GetFileVersion()))
            AddServerError(warning);
}

void TfrmMain::SessionThemesLoad(TKartexOpenDatabase& session, bool begin, bool noNewThemes) {
    if (begin) return;
    // The schema editor follows even when no new themes came; the filters and the windows below do
    // not.
    ReloadSchemaEditorThemes(session);
    if (noNewThemes) return;
    if (!(session.LoadFlags & (slThemeDeletions | 64)) && !desktopManager_->FileName().empty())
        LoadThemeFilters(&session, TIniDocument::Load(desktopManager_->FileName()));
    // While the themes are being cleared, or the main window is going, no filter pass is queued.
    if (session.LoadFlags & slClearingThemes || Destroying()) return;
    TimerThemesFilter.Database = &session;
    // Kept beside the timer's session: AfterThemeFilterChange takes this connection first and
    // clears the field.
    pendingThemeConnection_ = session.Connection;
    TimerThemesFilter.start();
}

// The windows of the connection reload one after the other; a busy or
// logged-out connection waits for a later tick.
void TfrmMain::AfterThemeFilterChange(TKartexOpenDatabase* sender) {
    // RefreshData may let events through, and a tick arriving in the middle must not start a
    // second pass inside the first.
    if (TimerThemesFilter.Running) return;
    TimerThemesFilter.Running = true;
    struct TDone {
        TTimerTheme& timer;
        // Clears the flag on every way out, the early returns included; left set, it would block
        // all later passes.
        ~TDone() { timer.Running = false; }
    } done{TimerThemesFilter};
    TimerThemesFilter.stop();
    TConnectionRec* c = pendingThemeConnection_;
    pendingThemeConnection_ = nullptr;
    // The sender is looked up in the list of sessions before its Connection is read. The order is
    // the stored connection, then the sender's, then the current one of the connections window.
    if (!c && sender && openDatabases_->FindSession(sender)) c = sender->Connection;
    if (!c && frmConns_) c = Connections()->CurrentConnection;
    if (c && !SessionOf(c, false)) c = nullptr;
    if (!c) return;
    // Puts the connection back and starts the timer again. The next pass begins with the first
    // form, so windows refreshed before the interruption are refreshed once more.
    const auto wait = [&] {
        pendingThemeConnection_ = c;
        TimerThemesFilter.start();
    };
    // Without a socket the pass is given up; with one, a busy or logged-out connection is tried
    // again later.
    if (!c->Socket || ConnectionBusy(c->Socket.get()) || !LoggedInRec(c)) {
        if (c->Socket) wait();
        return;
    }
    for (TQVC_Form* form : ChildForms()) {
        // Checked before each form, since the refresh before it may have changed things. An active
        // timer means that a new pass is already queued, and this one leaves the work to it.
        if (Stopping() || TimerThemesFilter.isActive() || !SessionOf(c, false)) return;
        if (!LoggedInRec(c) || ConnectionBusy(c->Socket.get())) return wait();
        if (form->GetConnection() != c) continue;
        try {
            form->RefreshData();
        } catch (const std::exception& e) {
            ExceptionBox(form->ClassName(), e.what());
            // The first failing window ends the pass; the forms after it are not refreshed.
            return;
        }
    }
}

void TfrmMain::ServerMessage(TConnectionRec& connection, const std::string& text, int severity,
                             const std::string& event, const std::string& command) {
    // No error window is brought up any more once the main window is closing.
    if (closing_ || Destroying()) return;
    if (!errorsList_) desktopManager_->Load("TfrmErrorsList");
    // Load is expected to have set errorsList_. If it did not, the message is dropped here, while
    // AddServerError creates the window itself.
    if (!errorsList_) return;
    errorsList_->AddError(static_cast<uint8_t>(severity), ConnectionDisplayName(&connection), event, command, text);
    errorsList_->showNormal();
    errorsList_->raise();
}

void TfrmMain::AddServerError(const std::string& text) {
    if (closing_ || Destroying()) return;
    if (!errorsList_ && desktopManager_) desktopManager_->Load("TfrmErrorsList");
    // Makes a list of its own when the desktop manager is missing or brought none, so the text is
    // still shown.
    if (!errorsList_) {
        errorsList_ = new TfrmErrorsList(this);
        // Gives it a window frame of its own although the main window is its parent.
        errorsList_->setWindowFlag(Qt::Window);
    }
    TConnectionRec* active = GetActiveConnection();
    // The entry bears the name of the connection active now, which need not be the one the text is
    // about; without one the name is empty.
    errorsList_->AddError(0, active ? ConnectionDisplayName(active) : std::string(), {}, {}, text);
    errorsList_->showNormal();
    errorsList_->raise();
}

}  // namespace kx
