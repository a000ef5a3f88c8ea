#pragma once
// TQVC_Form: the base of every client window. It attaches the window to one
// server connection as a requester ("class: component", a fresh id on every
// attachment), sends through the connection and keeps the pending-request
// bracket on its progress manager, hears the refresh bus, announces
// "ShowForm" and "CloseForm", gates its controls by the user's security
// level, finds its help page, places popups from the desktop file and
// takes command requests. What it hands on to the main window goes through
// IMainFormHost.
#include <QPixmap>
#include <QPoint>

#include <memory>
#include <string>
#include <string_view>

#include "client/core/net/oms_request.h"
#include "client/core/session/progress_manager.h"
#include "client/core/session/refresh_manager.h"
#include "client/ui/framework/desktop_form.h"
#include "client/ui/framework/main_form_host.h"
#include "client/ui/framework/progress_hooks.h"
#include "common/logging/notifier.h"
#include "common/ui/kx_form_base.h"

namespace kx {

struct TConnectionRec;
struct TPrcResponse;
class TConnectionData;
class TIniDocument;
class TKartexOpenDatabase;
class TQVC_Form : public TKxFormBase, public IDesktopForm {
    Q_OBJECT
public:
    // mainWindow: the window whose managers are the roots of every other's.
    explicit TQVC_Form(QWidget* parent = nullptr, bool mainWindow = false);
    ~TQVC_Form() override;

    // The class name without namespace; the requester name and the help
    // page are made of it.
    virtual std::string ClassName() const;
    bool IsMainWindow() const { return mainWindow_; }

    // --- Security ---
    virtual int GetSecHideIndex() const { return 0; }
    virtual int GetOpenSecurityLevel() const { return 3; }
    virtual int GetEditSecurityLevel() const { return 3; }
    // Below the larger of the two levels every control is disabled.
    virtual void ApplySecurityLevel(int level);
    // A 4.x database needs a current solution and the open level.
    virtual bool CanUseConnection(const TConnectionRec* connection, const TKartexOpenDatabase* session) const;

    // --- Refresh bus ---
    virtual void DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status);
    virtual bool HandlesOwnRefresh() const { return false; }
    // Passes the event on to the bus; nothing without a refresh manager.
    void BroadcastRefresh(const TRefreshEvent& event);

    // --- Commands handed over ---
    // To the main window, which runs and frees it; without one (or on the
    // main window) the request is freed and the result is -2.
    virtual int ExecuteRequest(std::unique_ptr<TOMS_Request>& request);
    virtual void ApplyCommand() {}
    virtual bool CanReuseForCommand(const TOMS_Request&) const { return true; }
    virtual bool AcceptsCommand(std::string_view) const { return false; }
    bool AssignCommand(std::unique_ptr<TOMS_Request>& request, TConnectionData* connection) override;
    void FreeCommandRequest() { CommandRequest.reset(); }

    // --- Forwarded to the main window ---
    virtual void BringFormToTop(TQVC_Form* form);
    virtual void NavigateAppLink(const std::string& link, QObject* browser);
    virtual void NotifyFormClosed(TQVC_Form*) {}
    virtual void PopupSourceDatabases(QPoint point);
    virtual void UpdateWindowList(QObject* sender, int kind, int index);

    // --- Caption, help, snapshot ---
    virtual std::string GetCaption() const;
    virtual void SetCaption(const std::string& text);
    // A given topic trimmed, else the page of the window class.
    virtual std::string GetHelpTopic(const std::string& topic) const;
    virtual void ShowHelp(const std::string& topic);
    virtual void ShowHelpWindow(const std::string& topic);
    // The client area as last painted; retaken when out of date or when the
    // window is the main window's active child. Null when none.
    virtual const QPixmap* GetSnapshot();
    virtual std::string GetWindowHint() const { return {}; }
    virtual bool IsBusy() const { return false; }

    // --- Desktop ---
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void DesktopPropertyLoaded(const std::string&) override {}
    virtual void AfterLanguageChange();
    virtual void AfterOptionsChange() {}
    virtual void RefreshData() {}
    // Size from the section "Special." + class name, placed at point (right
    // edge at -x for a negative x; centred for (0, 0)) inside the work area.
    // Gives the section name.
    std::string LoadPopupBounds(const TIniDocument& ini, QPoint point);
    std::string LoadDropDownBounds(const TIniDocument& ini, int& left, int& top, int& width, int& height);

    // --- Connection ---
    virtual int GetSolId() const { return SolId; }
    virtual void SetSolId(int value) { SolId = value; }
    virtual int GetDbVersion() const;
    virtual int GetRequesterFlag() const { return 0; }
    virtual TConnectionRec* GetConnection() const { return Connection; }
    TConnectionRec* GetConnectionOf(QObject* object) const;
    virtual void SetConnection(TConnectionRec* connection);
    // 0 queued, 2 held until login, 1 refused (then no progress is opened).
    virtual int SendCommand(const std::string& command, const std::string& params,
                            const std::string& requesterId = {});
    virtual int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                           const std::string& requesterId = {}, int kind = 0);
    virtual void ProcessCommand(TPrcResponse&) {}
    virtual void ProcessStream(TPrcResponse&) {}
    // The handlers registered on the connection.
    void OnCommandResponse(TPrcResponse& response);
    void OnStreamResponse(TPrcResponse& response);
    // ",SOL_ID=n" (mode 0) or "SOL_ID=n," (mode 1) on a 4.x database.
    void AddSolIdParam(int mode, std::string& fragment) const;

    // --- Progress of the window's own work ---
    bool BeginProgress(TProgressRec*& item, const std::string& text, TProgressState state);
    bool SetProgress(TProgressRec*& item, const std::string& text, TProgressState state, int percent);
    void EndProgress(TProgressRec*& item);

    TQVC_Notifier& Notifier();

    int PendingCount = 0;
    TProgressRec* ProgressItem = nullptr;
    std::unique_ptr<TClientProgressManager> ProgressManager;
    std::unique_ptr<TRefreshManager> RefreshManager;
    std::unique_ptr<TOMS_Request> CommandRequest;
    TConnectionRec* Connection = nullptr;  // not owned
    std::string RequesterId;
    int SolId = 0;
    TKartexOpenDatabase* OpenDatabase = nullptr;  // not owned
    // Why the last connection offered was refused, in the user's words; empty when it was not.
    std::string RefusedText;

protected:
    virtual std::unique_ptr<TQVC_Notifier> CreateNotifier();
    virtual void ProgressChanged() {}
    void DoClose(TCloseAction& action) override;
    // A listed window is freed by its close: hidden, it would stay in the
    // Windows menu without its connection and the menu would open another.
    TCloseAction DefaultCloseAction() const override { return InWindowList() ? caFree : caHide; }
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void Activate();
    void Deactivate();
    bool IsMDIChild() const;
    // A window the window list mirrors as a tab.
    bool InWindowList() const;

private:
    void HandleAnswer(TPrcResponse& response, bool stream);
    void CountSent(const std::string& command);
    // The window's name, as its progress items carry it.
    const std::string& OwnerName();
    // Unregisters under requesterId, forgets the connection, ends the bracket.
    void Detach(const std::string& requesterId);
    void EndPendingProgress();
    void AttachStatusBar();
    void DetachStatusBar();
    void NotifyWindowList(TWindowListChange change);

    bool mainWindow_;
    bool statusBarAttached_ = false;
    std::unique_ptr<TQVC_Notifier> notifier_;
    QPixmap snapshot_;
    bool snapshotValid_ = false;
};

// Hands a request to an open window: its class must accept the request's
// name and the window agree to take it; the window moves to connection when
// it is elsewhere. On success the window owns the request.
bool AssignCommandToForm(TQVC_Form& form, std::unique_ptr<TOMS_Request>& request, TConnectionRec* connection);

}  // namespace kx
