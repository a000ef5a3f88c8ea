#pragma once
// TWSocketEx: the client's line-mode TCP socket over QTcpSocket, directly or
// through a SOCKS 4, 4A or 5 proxy. In line mode the data handler is called
// once for each complete line (ReceiveLine takes it); when the handler turns
// line mode off, the bytes that follow are handed over raw (ReceiveRaw), as
// an announced stream needs. Lines cross the wire in windows-1250:
// ReceiveLine and SendLine convert whole lines, raw bytes stay as they are. Everything runs on the thread that owns the
// socket (the GUI thread); events are plain callbacks called from Qt's
// signals, so a handler may connect, close or write again.
#include <QObject>
#include <QPointer>
#include <QTcpSocket>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/net/socks_negotiator.h"

namespace kx {

enum TSocketState : int {
    wsInvalidState = 0,
    wsClosed = 1,
    wsConnecting = 2,  // to the target or the proxy, and while the proxy is asked
    wsConnected = 3,
};

// Socket error codes in the numbering the connection texts show.
enum TSocketErrorCode : int {
    sockErrConnectionRefused = 10061,
    sockErrHostNotFound = 11001,
    sockErrTimedOut = 10060,
    sockErrConnectionReset = 10054,
    sockErrNetwork = 10050,
    sockErrLineTooLong = 10040,
    sockErrOther = 10000,
};
std::string WSocketErrorDesc(int code);
// The description of code, followed by separator and the failing
// operation's own message only when that says more ("Connection refused"
// is not shown twice).
std::string WSocketErrorText(int code, std::string_view message, std::string_view separator = " - ");

class TWSocketEx : public QObject {
    Q_OBJECT

public:
    // Longest line accepted (without its line end); a longer one closes the
    // connection with sockErrLineTooLong instead of growing without bound.
    static constexpr size_t kDefaultMaxLineLength = size_t{256} << 20;

    explicit TWSocketEx(QObject* parent = nullptr);
    ~TWSocketEx() override;

    // Where to connect.
    std::string Addr;
    std::string Port;
    // The proxy; empty SocksServer connects directly. SocksLevel "4", "4A" or "5".
    std::string SocksServer;
    std::string SocksPort;
    std::string SocksLevel = "5";
    bool SocksAuthentication = false;
    std::string SocksUsercode;
    std::string SocksPassword;  // in clear; emptied once the proxy is asked

    bool LineMode = true;
    size_t MaxLineLength = kDefaultMaxLineLength;

    // True while the data handler runs.
    bool InDataHandler = false;
    // Set by Connect, cleared when the session connects, closes, fails or is aborted.
    bool Connecting = false;
    // Set by the first CloseDelayed, cleared likewise.
    bool Closing = false;
    // The message of the failing operation while its error is reported,
    // afterwards in LastSocketError.
    std::string CurrentSocketError;
    std::string LastSocketError;

    TSocketState State() const { return state_; }
    int LastError() const { return lastError_; }

    // Starts connecting; false (nothing done) when the socket is not closed.
    bool Connect();
    // Closes gracefully (what was written still goes out).
    void Close();
    // Closes from the event loop; only the first request counts.
    void CloseDelayed();
    // Drops the connection at once.
    void Abort();

    // Writes bytes (queued; OnSendData reports what went out).
    void Send(std::string_view bytes);
    // Writes a line (UTF-8) in windows-1250 and its CR LF.
    void SendLine(std::string_view line);

    // In the data handler: the next complete line, without its line end,
    // as UTF-8.
    bool ReceiveLine(std::string& line);
    // In the data handler: up to max waiting bytes appended to dest; the
    // number taken.
    size_t ReceiveRaw(std::string& dest, size_t max);
    // Bytes received and not yet taken.
    size_t RcvdCount() const { return received_.size() - taken_; }

    // Events.
    std::function<void(TWSocketEx&, int error)> OnSessionConnected;
    std::function<void(TWSocketEx&, int error)> OnSessionClosed;
    std::function<void(TWSocketEx&, int error)> OnDataAvailable;
    std::function<void(TWSocketEx&)> OnError;  // LastError() holds the code
    std::function<void(TWSocketEx&, const std::exception&, bool& canClose)> OnBgException;
    std::function<void(TWSocketEx&, TSocketState oldState, TSocketState newState)> OnChangeState;
    std::function<void(TWSocketEx&, size_t bytes)> OnSendData;
    std::function<void(TWSocketEx&)> OnDataSent;
    std::function<void(TWSocketEx&, int code, const std::string& message)> OnSocksError;
    std::function<void(TWSocketEx&, int code)> OnSocksConnected;
    std::function<void(TWSocketEx&, int state)> OnSocksAuthState;

private:
    void HandleConnected();
    void HandleReadyRead();
    void HandleDisconnected();
    void HandleError(QAbstractSocket::SocketError error);
    void HandleBytesWritten(qint64 bytes);

    void StartSocks(const std::string& targetHost);
    void FeedSocks(std::string_view bytes);
    void FailConnect(int code);
    void SessionConnected();
    void SessionClosed(int error);
    void SetState(TSocketState state);
    void DeliverData();
    bool HasDeliverable();
    // Offset of the next LF from taken_, npos when none has arrived; only
    // bytes not looked at before are scanned.
    size_t LineEnd();
    // Length of the line that is waiting, complete or not, without its line end.
    size_t WaitingLineLength();
    void Take(size_t count);
    void ClearReceived();
    void ReadIntoBuffer();
    bool CallDataHandler();
    void ReportError(int code, const std::string& message);

    QTcpSocket socket_;
    TSocketState state_ = wsClosed;
    int lastError_ = 0;
    // Received bytes; those before taken_ are handed out already. One copy:
    // the socket reads straight into it.
    std::string received_;
    size_t taken_ = 0;
    size_t scanned_ = 0;  // bytes from taken_ known to hold no LF
    bool delivering_ = false;
    bool closePosted_ = false;
    std::unique_ptr<TSocksNegotiator> socks_;
    int connectGeneration_ = 0;
    std::shared_ptr<bool> alive_;
};

}  // namespace kx
