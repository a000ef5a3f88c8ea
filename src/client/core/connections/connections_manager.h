#pragma once
// TConnectionsManager: the non-visual heart of the connections manager. It
// keeps one queue of every command and stream the client sends, writes them
// one at a time per connection (a connection gets its next line only after
// the server's next line on it was read), reads the server's lines and
// announced streams into answers, routes them to the requesters that asked,
// and runs the connection handshake, the login and the logout. The
// connections window of the user interface owns one and supplies its
// windows and dialogs through TConnectionsUi.
//
// Everything runs on the thread that owns the manager (the GUI thread):
// socket events, the 1 ms writer timer and the queued answer processing are
// all events of its loop, so no locks are needed.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_ui.h"
#include "common/logging/errors.h"

namespace kx {

class EConnectionError : public EKxError {
public:
    using EKxError::EKxError;
};

// Gate results of CanSendInState.
enum TSendGate : int { sgSend = 0, sgRefuse = 1, sgHold = 2 };

// One queued command or stream.
struct TCSBufferItem {
    bool IsStream = false;
    TConnectionData* Connection = nullptr;  // nullptr once voided
    std::string Command;
    std::string Params;
    std::string RequesterId;
    std::string Stream;
    uint8_t Compression = scAsConnection;
};

class TConnectionsManager : public QObject {
    Q_OBJECT

public:
    explicit TConnectionsManager(TConnectionsUi* ui = nullptr, QObject* parent = nullptr);
    ~TConnectionsManager() override;

    // The windows and dialogs (nullptr: the silent base).
    void SetUi(TConnectionsUi* ui);
    TConnectionsUi& Ui() const { return *ui_; }

    // --- Records ---
    // InitConnectionRec with this manager's send operations, and the
    // manager's handlers bound to the record's socket.
    void InitRecord(TConnectionRec& rec, void* node = nullptr);
    // Connects the record's socket to its server, directly or through its
    // SOCKS proxy. 0 connecting; 1 when the socket is busy or connected.
    int ConnectDatabase(TConnectionRec& rec);
    // Connects again from the event loop (after the user re-entered
    // credentials); an error box when that cannot start.
    void PostReconnect(TConnectionRec& rec);

    // --- Request queue and writer ---
    int SendCommand(TConnectionData* socket, const std::string& command, const std::string& params,
                    const std::string& requesterId);
    int SendStream(TConnectionData* socket, std::string_view stream, const std::string& command,
                   const std::string& params, const std::string& requesterId, int compression);
    static int CanSendInState(int loginState, std::string_view command);
    int SendBufferCommand(TConnectionData* socket, TCSBufferItem& item);
    int SendBufferStream(TConnectionData* socket, TCSBufferItem& item);
    // The writer step of the 1 ms timer.
    void TimerCSBufferTimer();
    size_t QueuedCount() const { return queue_.size(); }
    // Voids the queued commands and answers of a socket (of every socket for
    // nullptr); true when any were voided.
    bool DropQueued(const TConnectionData* socket);
    // A command or stream for the socket still waits in the queue.
    bool HasQueuedCommands(const TConnectionData* socket) const;
    bool TimerRunning() const { return timerCSBuffer_.isActive(); }
    // Writer steps taken since the manager was made (for monitoring).
    uint64_t WriterSteps() const { return writerSteps_; }

    // --- Reply reader ---
    void SocketDataAvailable(TConnectionData& socket, int error);
    int ParseAnswerLine(TConnectionData& socket);
    int ParseStream(TConnectionData& socket);
    void QueueResponse(TConnectionData& socket, int kind);
    // Processes queued answers, one per event of the loop.
    void ProcessDataMessage();
    size_t QueuedAnswerCount() const { return answers_.size(); }
    static bool ParseLoginAnswer(const std::string& params, TConnectionRec& rec);
    static void ReadDbVersion(const std::string& stream, TConnectionRec& rec);

    // --- Connecting, login, logout ---
    void Login(TConnectionRec& rec, bool useTypedCredentials);
    void DisconnectServer(TConnectionRec* rec);
    void AfterHandshake(TConnectionData& socket);

    // --- State and settings ---
    // Credentials of the last login attempt (password scrambled) and the
    // server ("server:port") they were given for: they are offered again only
    // to databases of that server.
    std::string LastUser;
    std::string LastPassword;
    std::string LastRole;
    std::string LastServer;
    bool UseTypedCredentials = false;
    uint32_t LoginDialogTicks[2] = {0, 0};
    bool CheckVersions = true;
    bool CheckDBList = true;
    // The time of the newest shortcut bundle the client has ("yyyy-mm-dd hh:nn:ss").
    std::string LastCheck;
    // Activity logging and monitoring of the connections window.
    bool LogActivity = false;
    bool MonitorActivity = false;
    bool LoginBusy = false;
    // This computer's name (a server of that name counts as local) and the
    // client program's version and date for checkVersions.
    std::string ComputerName;
    std::string ClientFileVersion;
    std::string ClientFileDate;

    // --- Events ---
    std::function<void(int kind, const std::string& requesterId, bool sending)> OnRequesterActivity;
    std::function<void(TConnectionRec&, const std::string& text)> OnStatusText;
    std::function<void(TConnectionRec&, int direction)> OnTransfer;
    std::function<void(TConnectionRec&, const std::string& text, int severity, const std::string& event,
                       const std::string& lastCommandLine)>
        OnServerError;
    std::function<void(TConnectionRec&)> OnLoggedIn;
    std::function<void(TConnectionRec&, const std::string& stream)> OnVersionsChecked;
    std::function<void(TConnectionRec&)> OnConnectionChange;
    std::function<void(TConnectionRec&, bool& allow)> OnBeforeDisconnect;

private:
    // Socket events.
    void SessionConnected(TConnectionData& socket, int error);
    void SessionClosed(TConnectionData& socket, int error);
    void SocketError(TConnectionData& socket);
    void BgException(TConnectionData& socket, const std::exception& e);
    void ChangeState(TConnectionData& socket, TSocketState oldState, TSocketState newState);
    void SendData(TConnectionData& socket, size_t bytes);
    void DataSent(TConnectionData& socket);
    void SocksError(TConnectionData& socket, int code, const std::string& message);
    void SocksConnected(TConnectionData& socket, int code);
    void SocksAuthState(TConnectionData& socket, int state);
    void SocketDestroying(TConnectionData& socket);

    void StartTimer();
    void StartTimerWhenIdle(const TConnectionData* socket);
    void VoidRequests(const TConnectionData& socket);
    void VoidAnswers(const TConnectionData& socket);
    void ScheduleProcessing();
    void HandleResponse(TConnectionData& socket, TPrcResponse& response);
    void EndOfLogin(TConnectionData& socket, TPrcResponse& response);
    void ReadLine(TConnectionData& socket);
    void ReadStreamBytes(TConnectionData& socket);
    void HandleLoginFailure(TConnectionData& socket, TConnectionRec& rec);
    // Ends a login whose line could not be written, with its reason.
    void RefuseLogin(TConnectionData& socket, TConnectionRec& rec, const std::string& reason);
    bool IsLocalServer(const TConnectionRec& rec) const;
    void Console(const TConnectionRec& rec, const std::string& text);
    void StatusText(TConnectionData& socket);
    void RaiseActivity(const std::string& requesterId, bool sending);
    void RaiseServerError(TConnectionRec& rec, const std::string& text, int severity, const std::string& event,
                          const std::string& lastCommandLine);

    TConnectionsUi defaultUi_;
    TConnectionsUi* ui_;
    std::deque<TCSBufferItem> queue_;
    QTimer timerCSBuffer_;
    uint64_t writerSteps_ = 0;
    std::deque<std::unique_ptr<TPrcResponse>> answers_;
    bool processing_ = false;
    bool processingScheduled_ = false;
    bool destroying_ = false;
    std::vector<TConnectionData*> sockets_;
};

}  // namespace kx
