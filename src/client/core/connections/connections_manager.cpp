#include "client/core/connections/connections_manager.h"

#include <QPointer>
#include <QSysInfo>
#include <algorithm>

#include "common/text/date_format.h"
#include "common/language/language_manager.h"
#include "common/files/password_form.h"
#include "common/text/text_case.h"
#include "common/text/tick_counter.h"
#include "common/text/time_utils.h"

namespace kx {

TConnectionsManager::TConnectionsManager(TConnectionsUi* ui, QObject* parent)
    : QObject(parent), ui_(ui ? ui : &defaultUi_) {
    timerCSBuffer_.setInterval(1);
    connect(&timerCSBuffer_, &QTimer::timeout, this, &TConnectionsManager::TimerCSBufferTimer);
    ComputerName = QSysInfo::machineHostName().toStdString();
}

TConnectionsManager::~TConnectionsManager() {
    destroying_ = true;
    timerCSBuffer_.stop();
    queue_.clear();
    answers_.clear();
    // Sockets may outlive the manager (their records belong to the tree):
    // none of their events may reach it any more.
    for (TConnectionData* socket : sockets_) {
        socket->OnSessionConnected = nullptr;
        socket->OnSessionClosed = nullptr;
        socket->OnDataAvailable = nullptr;
        socket->OnError = nullptr;
        socket->OnBgException = nullptr;
        socket->OnChangeState = nullptr;
        socket->OnSendData = nullptr;
        socket->OnDataSent = nullptr;
        socket->OnSocksError = nullptr;
        socket->OnSocksConnected = nullptr;
        socket->OnSocksAuthState = nullptr;
        socket->OnDestroying = nullptr;
        if (socket->ConnectionRec) {
            socket->ConnectionRec->OnSendCommand = nullptr;
            socket->ConnectionRec->OnSendStream = nullptr;
        }
    }
}

void TConnectionsManager::SetUi(TConnectionsUi* ui) { ui_ = ui ? ui : &defaultUi_; }

void TConnectionsManager::InitRecord(TConnectionRec& rec, void* node) {
    InitConnectionRec(
        rec, node,
        [this](TConnectionData* socket, const std::string& command, const std::string& params,
               const std::string& requesterId) { return SendCommand(socket, command, params, requesterId); },
        [this](TConnectionData* socket, std::string_view stream, const std::string& command,
               const std::string& params, const std::string& requesterId, int compression) {
            return SendStream(socket, stream, command, params, requesterId, compression);
        });
    TConnectionData* socket = rec.Socket.get();
    auto data = [](TWSocketEx& s) -> TConnectionData& { return static_cast<TConnectionData&>(s); };
    socket->OnSessionConnected = [this, data](TWSocketEx& s, int e) { SessionConnected(data(s), e); };
    socket->OnSessionClosed = [this, data](TWSocketEx& s, int e) { SessionClosed(data(s), e); };
    socket->OnDataAvailable = [this, data](TWSocketEx& s, int e) { SocketDataAvailable(data(s), e); };
    socket->OnError = [this, data](TWSocketEx& s) { SocketError(data(s)); };
    socket->OnBgException = [this, data](TWSocketEx& s, const std::exception& e, bool& canClose) {
        canClose = false;
        BgException(data(s), e);
    };
    socket->OnChangeState = [this, data](TWSocketEx& s, TSocketState o, TSocketState n) {
        ChangeState(data(s), o, n);
    };
    socket->OnSendData = [this, data](TWSocketEx& s, size_t bytes) { SendData(data(s), bytes); };
    socket->OnDataSent = [this, data](TWSocketEx& s) { DataSent(data(s)); };
    socket->OnSocksError = [this, data](TWSocketEx& s, int code, const std::string& m) {
        SocksError(data(s), code, m);
    };
    socket->OnSocksConnected = [this, data](TWSocketEx& s, int code) { SocksConnected(data(s), code); };
    socket->OnSocksAuthState = [this, data](TWSocketEx& s, int state) { SocksAuthState(data(s), state); };
    socket->OnDestroying = [this](TConnectionData& s) { SocketDestroying(s); };
    sockets_.push_back(socket);
}

void TConnectionsManager::SocketDestroying(TConnectionData& socket) {
    VoidRequests(socket);
    VoidAnswers(socket);
    std::erase(sockets_, &socket);
}

int TConnectionsManager::ConnectDatabase(TConnectionRec& rec) {
    TConnectionData* socket = rec.Socket.get();
    if (!socket || socket->State() != wsClosed || ConnectionBusy(socket)) return 1;
    socket->Addr = rec.Server.str();
    socket->Port = rec.Port.empty() ? std::string(kDefaultPort) : rec.Port.str();
    if (rec.UseProxy) {
        socket->SocksServer = rec.ProxyServer.str();
        socket->SocksPort = rec.ProxyPort.str();
        socket->SocksLevel = rec.SocksLevel.str();
        socket->SocksAuthentication = rec.ProxyAuthentication;
        socket->SocksUsercode = rec.ProxyUserCode.str();
        socket->SocksPassword = UnscrambleText(rec.ProxyPassword.str());
    } else {
        socket->SocksServer.clear();
        socket->SocksPassword.clear();
    }
    socket->AskedDBList = false;
    socket->AskedVersions = false;
    socket->LoginFailText.clear();
    socket->SendTicks = GetTickCount32();  // the banner's elapsed time counts from here
    return socket->Connect() ? 0 : 1;
}

void TConnectionsManager::PostReconnect(TConnectionRec& rec) {
    const QPointer<TConnectionData> socket(rec.Socket.get());
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            if (!socket || !socket->ConnectionRec) return;
            if (ConnectDatabase(*socket->ConnectionRec) == 1)
                ui_->ErrorBox(LangConst("STR_CANTCONNECTDLG", "Nelze se připojit k serveru. Zkontrolujte, zda server běží a zda je zadán správný název serveru a port."),
                              LangConst("MT_ERROR", "Chyba"), kMsgBoxError, {});
        },
        Qt::QueuedConnection);
}

// ---------------------------------------------------------------------------

bool TConnectionsManager::IsLocalServer(const TConnectionRec& rec) const {
    return SameTextAscii(rec.Server.str(), kLocalServerName) ||
           (!ComputerName.empty() && SameTextAscii(rec.Server.str(), ComputerName));
}

void TConnectionsManager::Console(const TConnectionRec& rec, const std::string& text) {
    ui_->AddConsoleLine("[" + DateTimeToDEF_DateTimeFormat(Now()) + "] " + rec.Server.str() + ":  " + text);
}

void TConnectionsManager::StatusText(TConnectionData& socket) {
    if (!socket.ConnectionRec) return;
    if (OnStatusText) OnStatusText(*socket.ConnectionRec, ui_->ConnectionStatusText(socket));
    // A monitored node shows the transfer state: it follows every change.
    if (MonitorActivity) ui_->RepaintNode(*socket.ConnectionRec);
}

void TConnectionsManager::RaiseActivity(const std::string& requesterId, bool sending) {
    if (!OnRequesterActivity) return;
    try {
        OnRequesterActivity(0, requesterId, sending);
    } catch (const std::exception&) {
        // Activity display only: its failure must not stop reading or writing.
    }
}

void TConnectionsManager::RaiseServerError(TConnectionRec& rec, const std::string& text, int severity,
                                           const std::string& event, const std::string& lastCommandLine) {
    if (OnServerError) OnServerError(rec, text, severity, event, lastCommandLine);
}

}  // namespace kx
