/*
 * Ties a program window to a connection, counts the answers it waits for, shows its progress and
 * reports its life to the main window's host. SetConnection registers the window as a requester;
 * SendCommand and SendStream then raise PendingCount, and answers arrive in HandleAnswer, which
 * lowers it and ends the progress item when nothing is left. Showing, hiding and closing keep the
 * window list up to date. A close that hides or frees the window undoes its registrations and the
 * destructor does so again, so these steps must bear being run twice.
 */
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/owned_window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTimer>
#include <QMdiSubWindow>
#include <QScreen>
#include <QHideEvent>
#include <QShowEvent>
#include <QStatusBar>

#include <algorithm>

#include "client/core/options/app_exception.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/session/open_databases.h"
#include "client/core/net/prc_response.h"
#include "client/core/net/response_handler.h"
#include "client/ui/framework/connection_refusal.h"
#include "client/ui/framework/help_topics.h"
#include "client/ui/framework/main_form_host.h"
#include "client/ui/framework/popup_bounds.h"
#include "client/ui/framework/qvc_frame.h"
#include "client/ui/framework/requester_link.h"
#include "common/files/ini_file.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace {

// The bar is looked up by this object name; one with another name gets no progress hook.
constexpr const char* kStatusBarName = "StatusBar";

// The host the window forwards to: none on the main window itself.
IMainFormHost* ForwardHost(const TQVC_Form* form) {
    IMainFormHost* host = MainFormHost();
    return host && host->MainForm() != form ? host : nullptr;
}

QRect ScreenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect DesktopWorkArea() {
    QRect r;
    GetDesktopWorkArea(r);
    return r;
}

}  // namespace

TQVC_Form::TQVC_Form(QWidget* parent, bool mainWindow) : TKxFormBase(parent), mainWindow_(mainWindow) {
    // Every other window's managers hang under the main window's.
    ProgressManager = std::make_unique<TClientProgressManager>(mainWindow ? nullptr : MainProgressManager());
    RefreshManager = std::make_unique<TRefreshManager>(mainWindow ? nullptr : MainRefreshManager());
    // The window's address is also the key under which DoClose and the destructor take the
    // listener out again.
    RefreshManager->AddListener(this, [this](const TRefreshEvent& event, int eventId, int& status) {
        DoRefreshEvent(event, eventId, status);
    });
}

TQVC_Form::~TQVC_Form() {
    BeginDestroy();
    // A window freed without closing leaves the list and its tabs now.
    if (InWindowList()) NotifyWindowList(TWindowListChange::Remove);
    // A close that hid or freed the window has already detached it and left Connection null.
    // Detach dereferences Connection, so the test is needed.
    if (Connection) Detach(RequesterId);
    DetachStatusBar();
    RefreshManager->RemoveListener(this);
}

std::string TQVC_Form::ClassName() const { return ShortClassName(*this); }

TQVC_Notifier& TQVC_Form::Notifier() {
    // Made at the first call, so merely asking a window for its notifier creates one.
    if (!notifier_) notifier_ = CreateNotifier();
    return *notifier_;
}

std::unique_ptr<TQVC_Notifier> TQVC_Form::CreateNotifier() { return std::make_unique<TQVC_Notifier>(); }

// --- Security ---

void TQVC_Form::ApplySecurityLevel(int level) {
    // The level has to reach the higher of the two: with 2 for opening and 5 for editing, level 4
    // still disables every child widget. Controls are only disabled here; a later call with a
    // sufficient level leaves them as they are.
    if (level >= std::max(GetOpenSecurityLevel(), GetEditSecurityLevel())) return;
    for (QWidget* control : findChildren<QWidget*>()) control->setEnabled(false);
}

bool TQVC_Form::CanUseConnection(const TConnectionRec* connection, const TKartexOpenDatabase* session) const {
    if (!connection || !session) return false;
    // Below generation 4 having a session is enough. From 4 on, a session without a SolId is
    // refused whatever its level.
    if (DbGenerationOf(connection) < 4) return true;
    if (SessionSolId(session) == 0) return false;
    return session->GetSecurityLevel() >= GetOpenSecurityLevel();
}

// --- Refresh bus ---

void TQVC_Form::DoRefreshEvent(const TRefreshEvent&, int, int& status) { status = 0; }

void TQVC_Form::BroadcastRefresh(const TRefreshEvent& event) {
    if (RefreshManager) RefreshManager->Broadcast(event);
}

// --- Commands handed over ---

int TQVC_Form::ExecuteRequest(std::unique_ptr<TOMS_Request>& request) {
    if (IMainFormHost* host = ForwardHost(this)) return host->ExecuteRequest(request);
    // With no host to hand it to, the request is destroyed: after -2 the caller's pointer is null.
    request.reset();
    return -2;
}

bool TQVC_Form::AssignCommand(std::unique_ptr<TOMS_Request>& request, TConnectionData* socket) {
    TConnectionRec* connection = socket ? socket->ConnectionRec : nullptr;
    // A null request skips both checks but still switches the connection and runs ApplyCommand.
    if (request && (!AcceptsCommand(request->GetName()) || !CanReuseForCommand(*request))) return false;
    if (Connection != connection) {
        SetConnection(connection);
        // SetConnection returns nothing, so a refusal shows only in Connection not being the one
        // asked for. Every false return comes before the request is moved, which leaves it with
        // the caller.
        if (Connection != connection) return false;
    }
    CommandRequest = std::move(request);
    ApplyCommand();
    return true;
}

bool AssignCommandToForm(TQVC_Form& form, std::unique_ptr<TOMS_Request>& request, TConnectionRec* connection) {
    // A connection without a socket is passed on as null, which AssignCommand takes as no
    // connection at all.
    return form.AssignCommand(request, connection ? connection->Socket.get() : nullptr);
}

// --- Forwarded to the main window ---

void TQVC_Form::BringFormToTop(TQVC_Form* form) {
    if (IMainFormHost* host = ForwardHost(this)) host->BringFormToTop(form);
}

void TQVC_Form::NavigateAppLink(const std::string& link, QObject* browser) {
    if (IMainFormHost* host = ForwardHost(this)) host->NavigateAppLink(link, browser);
}

void TQVC_Form::PopupSourceDatabases(QPoint point) {
    if (IMainFormHost* host = ForwardHost(this)) host->PopupSourceDatabases(point);
}

void TQVC_Form::UpdateWindowList(QObject* sender, int kind, int index) {
    if (IMainFormHost* host = ForwardHost(this)) host->UpdateWindowList(sender, kind, index);
}

void TQVC_Form::NotifyWindowList(TWindowListChange change) {
    // Asks the host directly and not through ForwardHost, so that changes of the main window
    // itself are reported as well.
    if (IMainFormHost* host = MainFormHost()) host->WindowListChanged(this, change);
}

// --- Caption, help, snapshot ---

std::string TQVC_Form::GetCaption() const { return windowTitle().toStdString(); }

void TQVC_Form::SetCaption(const std::string& text) {
    if (text == GetCaption()) return;
    // The title change tells the window list.
    setWindowTitle(QString::fromStdString(text));
}

std::string TQVC_Form::GetHelpTopic(const std::string& topic) const {
    // A topic of blanks only is trimmed to nothing, and then no help is shown; an empty topic
    // falls back to the page of the window's class.
    if (!topic.empty()) return QString::fromStdString(topic).trimmed().toStdString();
    return HelpPageOfClass(ClassName());
}

void TQVC_Form::ShowHelp(const std::string& topic) {
    const std::string page = GetHelpTopic(topic);
    if (IMainFormHost* host = MainFormHost(); host && !page.empty()) host->ShowHelp(page);
}

void TQVC_Form::ShowHelpWindow(const std::string& topic) {
    const std::string page = GetHelpTopic(topic);
    if (IMainFormHost* host = MainFormHost(); host && !page.empty()) host->ShowHelpWindow(page);
}

const QPixmap* TQVC_Form::GetSnapshot() {
    IMainFormHost* host = MainFormHost();
    // The active child is grabbed anew at each call, as its content may have changed; any other
    // window reuses its last picture while that is valid. The result points to a member, so a
    // later grab replaces what the caller sees through it.
    if (!snapshotValid_ || (host && host->ActiveChildForm() == this)) {
        snapshot_ = grab(rect());
        snapshotValid_ = true;
    }
    return snapshotValid_ ? &snapshot_ : nullptr;
}

// --- Desktop ---

void TQVC_Form::GetDesktopProperties(StringList&, bool& isVisible) { isVisible = false; }

void TQVC_Form::AfterLanguageChange() { TranslateForm(this); }

std::string TQVC_Form::LoadPopupBounds(const TIniDocument& ini, QPoint point) {
    const std::string section = "Special." + ClassName();
    const QRect screen = ScreenRect();
    // Each default builds on the values before it. With Left = 100 in the file, no Right and a
    // window 400 wide, right becomes 500 and the width stays 400.
    const int left = ini.ReadInteger(section, "Left", screen.width() / 2 - width() / 2);
    const int top = ini.ReadInteger(section, "Top", screen.height() / 2 - height() / 2);
    const int right = ini.ReadInteger(section, "Right", left + width());
    const int bottom = ini.ReadInteger(section, "Bottom", top + height());
    // Only the size is kept from the four values. The position comes from point, or from centring
    // when point is (0, 0), which is what isNull() tests.
    const QSize size(right - left, bottom - top);
    setGeometry(point.isNull() ? CentrePopup(size, DesktopWorkArea()) : PlacePopup(size, point, DesktopWorkArea()));
    return section;
}

std::string TQVC_Form::LoadDropDownBounds(const TIniDocument& ini, int& left, int& top, int& width, int& height) {
    const std::string section = "Special." + ClassName();
    // A size below the window's minimum counts as not given, and the window's present size stands
    // in for it.
    if (width < minimumWidth()) width = this->width();
    if (height < minimumHeight()) height = this->height();
    const QRect screen = ScreenRect();
    // Zero stands for no position and centres the window on the screen. A negative left passes
    // through and is read by PlacePopup as the right edge.
    if (left == 0) left = screen.width() / 2 - width / 2;
    if (top == 0) top = screen.height() / 2 - height / 2;
    const int l = ini.ReadInteger(section, "Left", left);
    const int t = ini.ReadInteger(section, "Top", top);
    const int r = ini.ReadInteger(section, "Right", l + width);
    const int b = ini.ReadInteger(section, "Bottom", t + height);
    // The file decides the size, the caller the position: Left = 10 and Right = 310 with a
    // caller's left of 500 give a window 300 wide at 500, as long as it fits there.
    const QRect placed = PlacePopup(QSize(r - l, b - t), QPoint(left, top), DesktopWorkArea());
    left = placed.left();
    top = placed.top();
    width = placed.width();
    height = placed.height();
    return section;
}

// --- Connection ---

int TQVC_Form::GetDbVersion() const { return DbGenerationOf(Connection); }

TConnectionRec* TQVC_Form::GetConnectionOf(QObject* object) const {
    for (QObject* o = object; o; o = o->parent()) {
        // A form can be a window itself, so it is tested before the window check below, which
        // would otherwise end the walk with null. The walk does not go past a window of another
        // kind to that window's owner.
        if (auto* form = qobject_cast<TQVC_Form*>(o)) return form->GetConnection();
        if (auto* frame = qobject_cast<TQVC_Frame*>(o)) return frame->GetConnection();
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return nullptr;
    }
    return nullptr;
}

void TQVC_Form::SetConnection(TConnectionRec* newConnection) {
    // The same connection is taken up again when the window has no session or when the session's
    // SolId has changed since.
    if (newConnection == Connection &&
        (!newConnection || (OpenDatabase && SolId == SessionSolId(OpenDatabase))))
        return;
    // Registering below overwrites RequesterId, while Detach still has to unregister the old one.
    const std::string oldId = RequesterId;
    TConnectionRec* old = Connection;
    TKartexOpenDatabase* session = ReadySessionOf(newConnection);
    const bool allowed = newConnection && CanUseConnection(newConnection, session);
    if (allowed) {
        OpenDatabase = session;
        SolId = SessionSolId(session);
        if (newConnection->Socket)
            RequesterId = newConnection->Socket->RegisterRequester(
                ClassName() + ": " + objectName().toStdString(), static_cast<uint8_t>(GetRequesterFlag()),
                MakeHandler<&TQVC_Form::OnCommandResponse>(this), MakeHandler<&TQVC_Form::OnStreamResponse>(this));
    } else {
        OpenDatabase = nullptr;
        SolId = 0;
    }
    // Detach works on Connection, which still holds the old record here, and then sets it to null.
    // The new connection can therefore be stored only after this call.
    if (old) Detach(oldId);
    if (allowed) {
        Connection = newConnection;
        RefusedText.clear();
        ApplySecurityLevel(session ? session->GetSecurityLevel() : 0);
    } else if (!Destroying() && newConnection) {
        // Reached only when a connection was offered and refused. Setting null just disconnects:
        // no text, no closing.
        RefusedText = ConnectionRefusalText(*this, newConnection, session);
        // Qt sets this attribute once the widget's native window exists, at the latest when it is
        // first shown.
        if (testAttribute(Qt::WA_WState_Created)) {
            // A window that may not use the offered connection closes for good
            // (not hidden among the windows) and the user learns why.
            if (IMainFormHost* host = MainFormHost(); host && !RefusedText.empty())
                host->WindowRefused(this, RefusedText);
            // Queued, so that the code that called SetConnection is done with the window before it
            // closes. With the window as context object, Qt drops the call if the window is
            // destroyed first.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    // A modal window belongs to the code that shows it.
                    const bool modal = IsModal();
                    // The modal state is the one read before Close(), which may end it. A close
                    // answered with caNone leaves the window alive.
                    if (Close() != caNone && !modal) deleteLater();
                },
                Qt::QueuedConnection);
        } else {
            // One that stays (a dialog not shown yet) keeps its controls from the user.
            ApplySecurityLevel(session ? session->GetSecurityLevel() : 0);
        }
    }
}

void TQVC_Form::Detach(const std::string& requesterId) {
    TConnectionData* socket = Connection->Socket.get();
    // A socket that is being destroyed is not called any more; the window still forgets the
    // connection.
    if (socket && !socket->Destroying)
        socket->UnregisterRequester(requesterId, MakeHandler<&TQVC_Form::OnCommandResponse>(this),
                                    MakeHandler<&TQVC_Form::OnStreamResponse>(this));
    Connection = nullptr;
    // HandleAnswer drops answers once Connection is null, so nothing else would close the item for
    // the requests still open.
    EndPendingProgress();
}

void TQVC_Form::EndPendingProgress() {
    if (ProgressItem) ProgressManager->EndProgress(ProgressItem);
    ProgressItem = nullptr;
    PendingCount = 0;
}

int TQVC_Form::SendCommand(const std::string& command, const std::string& params, const std::string& requesterId) {
    if (!Connection) return srRefused;  // a window without its connection sends nothing
    const int result = SendCommandOn(*Connection, command, params, requesterId, RequesterId);
    // Nothing went out: no answer will come to close the bracket.
    if (result != srRefused) CountSent(command);
    return result;
}

int TQVC_Form::SendStream(std::string_view stream, const std::string& command, const std::string& params,
                          const std::string& requesterId, int kind) {
    if (!Connection) return srRefused;
    const int result = SendStreamOn(*Connection, stream, command, params, requesterId, RequesterId, kind);
    if (result != srRefused) CountSent(command);
    return result;
}

void TQVC_Form::CountSent(const std::string& command) {
    // One item covers all open requests. After two sends the first answer leaves PendingCount at 1
    // and the item open, the second brings it to 0 and ends it.
    if (!ProgressItem) {
        ProgressManager->BeginProgress(ProgressItem, 0, command, TProgressState::Process, OwnerName());
        PendingCount = 0;
    }
    ProgressManager->UpdateProgress(ProgressItem, -1, TProgressState::OpenProcess, command);
    ++PendingCount;
}

void TQVC_Form::OnCommandResponse(TPrcResponse& response) { HandleAnswer(response, false); }

void TQVC_Form::OnStreamResponse(TPrcResponse& response) { HandleAnswer(response, true); }

void TQVC_Form::HandleAnswer(TPrcResponse& response, bool stream) {
    const std::string& id = stream ? response.StreamRequesterId : response.RequesterId;
    // An answer to an earlier registration, or one that arrives after a detach, is dropped before
    // it can touch the count.
    if (!Connection || id != RequesterId) return;
    const std::string name = stream ? response.StreamName : response.Event;
    if (ProgressItem) ProgressManager->UpdateProgress(ProgressItem, -1, TProgressState::Process, name);
    auto finish = [this, &name] {
        // Processing may have sent more or detached the window. A new send has raised the count,
        // so the item stays open. A detach has set it to 0; it drops to -1 here, and
        // EndPendingProgress puts it back to 0.
        if (--PendingCount > 0) {
            if (ProgressItem) ProgressManager->UpdateProgress(ProgressItem, -1, TProgressState::OpenProcess, name);
        } else {
            EndPendingProgress();
        }
    };
    try {
        if (stream)
            ProcessStream(response);
        else
            ProcessCommand(response);
    } catch (...) {
        // A failed answer counts as well, or the item would stay open for good; the exception then
        // goes on to the caller.
        finish();
        throw;
    }
    finish();
}

void TQVC_Form::AddSolIdParam(int mode, std::string& fragment) const {
    AddSolIdFragment(Connection, OpenDatabase, GetSolId(), mode, fragment);
}

// --- Progress of the window's own work ---

const std::string& TQVC_Form::OwnerName() {
    // The name is given after construction; the main window's hint shows it.
    ProgressManager->OwnerName = objectName().toStdString();
    return ProgressManager->OwnerName;
}

bool TQVC_Form::BeginProgress(TProgressRec*& item, const std::string& text, TProgressState state) {
    if (!ProgressManager) return false;
    ProgressManager->BeginProgress(item, 0, text, state, OwnerName());
    if (state != TProgressState::OpenProcess && !Destroying()) ProgressChanged();
    return true;
}

bool TQVC_Form::SetProgress(TProgressRec*& item, const std::string& text, TProgressState state, int percent) {
    if (!ProgressManager) return false;
    // A null item is begun first, so callers may start with SetProgress and need no BeginProgress.
    if (!item) ProgressManager->BeginProgress(item, 0, text, TProgressState::Process, OwnerName());
    ProgressManager->UpdateProgress(item, percent, state, text);
    if (state != TProgressState::OpenProcess && !Destroying()) ProgressChanged();
    return true;
}

void TQVC_Form::EndProgress(TProgressRec*& item) {
    if (!ProgressManager) return;
    ProgressManager->EndProgress(item);
    // With the caller's pointer cleared, a later SetProgress begins a new item instead of updating
    // the ended one.
    item = nullptr;
    if (!Destroying()) ProgressChanged();
}

// --- Show, close, activation ---

bool TQVC_Form::IsMDIChild() const { return qobject_cast<QMdiSubWindow*>(parentWidget()) != nullptr; }

bool TQVC_Form::InWindowList() const {
    if (IsMDIChild()) return true;
    // The main window's own windows stand for its MDI children.
    IMainFormHost* host = MainFormHost();
    // The separate parent test keeps out a window without a parent while the host has no main
    // form: null would equal null.
    return host && host->MainForm() != this && parentWidget() && parentWidget() == host->MainForm();
}

void TQVC_Form::AttachStatusBar() {
    if (statusBarAttached_) return;
    auto* bar = findChild<QStatusBar*>(kStatusBarName);
    if (!bar) return;
    // Set before the attempt, so that a failure is reported once and not again at each show. When
    // no bar was found the flag stays unset, and the next show looks again.
    statusBarAttached_ = true;
    try {
        ProgressManager->AttachControl(bar);
    } catch (const std::exception& e) {
        HandleAppException(e, this);
    }
}

void TQVC_Form::DetachStatusBar() {
    // DetachControl ignores a bar without a hook, so both DoClose and the destructor may call
    // this.
    if (auto* bar = findChild<QStatusBar*>(kStatusBarName)) ProgressManager->DetachControl(bar);
}

void TQVC_Form::showEvent(QShowEvent* e) {
    // The status bar exists once the window's own construction is done.
    AttachStatusBar();
    TKxFormBase::showEvent(e);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored; only a show made by the program is announced.
    if (e->spontaneous()) return;
    Notifier().NotifyFrom(static_cast<void*>(this), ClassName(), "ShowForm");
    if (InWindowList()) NotifyWindowList(TWindowListChange::Add);
}


void TQVC_Form::hideEvent(QHideEvent* e) {
    TKxFormBase::hideEvent(e);
    // A hidden window keeps its place in the list but loses its tab.
    if (!e->spontaneous() && InWindowList()) NotifyWindowList(TWindowListChange::Refresh);
}

void TQVC_Form::DoClose(TCloseAction& action) {
    try {
        TKxFormBase::DoClose(action);
        // The base class has settled action by now. With any result but these two the window
        // stays, and so do its refresh listener, its list entry and its connection.
        const bool leaves = action == caHide || action == caFree;
        if (action == caFree) {
            StopOwnedTimers(*this);
            DetachStatusBar();
        }
        if (leaves) RefreshManager->RemoveListener(this);
        if (IMainFormHost* host = MainFormHost()) host->NotifyFormClosed(this);
        Notifier().NotifyFrom(static_cast<void*>(this), ClassName(), "CloseForm");
        // Any form's notifier may hold this window as a listener, and allWidgets() includes hidden
        // forms. An entry left behind would outlive a freed window.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* form = qobject_cast<TQVC_Form*>(widget)) form->Notifier().RemoveListeners(this);
        if (InWindowList() && leaves) NotifyWindowList(TWindowListChange::Remove);
        if (Connection && leaves) Detach(RequesterId);
    } catch (const std::exception& e) {
        // An exception skips the steps after it. For a window that is freed, the destructor does
        // the list entry, the connection, the status bar hook and the refresh listener again.
        HandleAppException(e, this);
    }
}

void TQVC_Form::changeEvent(QEvent* e) {
    TKxFormBase::changeEvent(e);
    if (e->type() == QEvent::WindowIconChange || e->type() == QEvent::WindowTitleChange)
        NotifyWindowList(TWindowListChange::Refresh);
    if (e->type() == QEvent::WindowStateChange && isMaximized() && InWindowList())
        // After the state change is done: the window takes the main window's
        // work area instead of the screen, so the main menu stays in reach.
        QTimer::singleShot(0, this, [this] {
            // The state is tested again because it may have changed before the timer fires.
            // MaximizeIntoArea clears Qt's maximised flag, so the state change it causes finds
            // isMaximized() false and starts no second round.
            if (IMainFormHost* host = MainFormHost(); host && isMaximized()) MaximizeIntoArea(*this, host->ChildArea());
        });
    if (e->type() != QEvent::ActivationChange) return;
    if (isActiveWindow())
        Activate();
    else
        Deactivate();
}

void TQVC_Form::Activate() {
    // The help panel of the main window follows the active window.
    if (IsMDIChild() || mainWindow_) ShowHelp({});
}

void TQVC_Form::Deactivate() {
    // Marked invalid first, or GetSnapshot would return the older picture: the window that loses
    // activation may no longer be the host's active child, which alone is always grabbed anew.
    snapshotValid_ = false;
    if (!Destroying()) GetSnapshot();
}

}  // namespace kx
