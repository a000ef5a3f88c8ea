/*
 * Wraps a QTcpSocket as a line-oriented client connection with an optional SOCKS proxy in front.
 * Connect moves the state to connecting; the socket's signals then lead through the proxy
 * negotiation, if there is one, to SessionConnected, or to FailConnect, which reports the failure
 * and closes. Received bytes collect in one buffer that DeliverData offers to the data handler,
 * which takes them out with ReceiveLine or ReceiveRaw. Handlers may destroy the object, so code
 * that goes on after a callback checks a QPointer first. A generation counter lets queued work
 * notice that its connection attempt is over.
 */
#include "client/core/line_socket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <charconv>

namespace kx {
namespace {

// Maps Qt's socket errors to the codes the callbacks carry. Errors without a code of their own
// become sockErrOther; the exact text still comes from the socket's errorString.
int CodeOf(QAbstractSocket::SocketError error) {
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return sockErrConnectionRefused;
    case QAbstractSocket::HostNotFoundError: return sockErrHostNotFound;
    case QAbstractSocket::SocketTimeoutError: return sockErrTimedOut;
    case QAbstractSocket::RemoteHostClosedError: return sockErrConnectionReset;
    case QAbstractSocket::NetworkError: return sockErrNetwork;
    default: return sockErrOther;
    }
}

// The whole text has to be a decimal number from 1 to 65535: "80" passes, while "", "80a", "0" and
// "65536" are refused. port is left alone on failure.
bool ParsePort(const std::string& text, quint16& port) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<quint16>(value);
    return true;
}

bool IsIPv4Literal(const std::string& host) {
    QHostAddress address;
    return address.setAddress(QString::fromStdString(host)) &&
           address.protocol() == QAbstractSocket::IPv4Protocol;
}

}  // namespace

std::string WSocketErrorDesc(int code) {
    switch (code) {
    case 0: return "No Error";
    case sockErrConnectionRefused: return "Connection refused";
    case sockErrHostNotFound: return "Host not found";
    case sockErrTimedOut: return "Connection timed out";
    case sockErrConnectionReset: return "Connection reset by peer";
    case sockErrNetwork: return "Network is down";
    case sockErrLineTooLong: return "Received line too long";
    default:
        // Codes in the SOCKS range have texts of their own, so one function serves both kinds of
        // failure.
        if (code >= socksProtocolError && code <= socksBadRequest) return SocksErrorDescription(code);
        return "Socket error";
    }
}

TWSocketEx::TWSocketEx(QObject* parent) : QObject(parent) {
    connect(&socket_, &QTcpSocket::connected, this, &TWSocketEx::HandleConnected);
    connect(&socket_, &QTcpSocket::readyRead, this, &TWSocketEx::HandleReadyRead);
    connect(&socket_, &QTcpSocket::disconnected, this, &TWSocketEx::HandleDisconnected);
    connect(&socket_, &QTcpSocket::errorOccurred, this, &TWSocketEx::HandleError);
    connect(&socket_, &QTcpSocket::bytesWritten, this, &TWSocketEx::HandleBytesWritten);
}

TWSocketEx::~TWSocketEx() {
    // No event may reach an owner that is going away with us.
    socket_.disconnect(this);
    socket_.abort();
}

bool TWSocketEx::Connect() {
    // Refused while an earlier connection is still open or being made; the caller has to close it
    // first.
    if (state_ != wsClosed && state_ != wsInvalidState) return false;
    // Connect, Abort and FailConnect each raise this number, and delayed callbacks compare it with
    // the one they captured. After Connect (1), Abort (2) and Connect (3), a callback holding 1
    // does nothing, although the state is connecting again and would not tell the attempts apart.
    ++connectGeneration_;
    Connecting = true;
    Closing = false;
    closePosted_ = false;
    lastError_ = 0;
    received_.clear();
    LineMode = true;
    socks_.reset();
    SetState(wsConnecting);

    const bool proxied = !SocksServer.empty();
    // With a proxy the TCP connection goes to the proxy; Addr and Port are then used only in the
    // SOCKS request.
    const std::string& host = proxied ? SocksServer : Addr;
    quint16 port = 0;
    TSocksLevel level;
    if (!ParsePort(proxied ? SocksPort : Port, port) || host.empty() ||
        (proxied && !ParseSocksLevel(SocksLevel, level))) {
        // Reported from the event loop, like every other connect failure.
        const int generation = connectGeneration_;
        // Connect returns true here as well, so the caller learns of the bad address through
        // OnSessionConnected with an error code, and not in the middle of its own call.
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation != connectGeneration_ || state_ != wsConnecting) return;
                CurrentSocketError = "Invalid server address or port";
                FailConnect(sockErrHostNotFound);
            },
            Qt::QueuedConnection);
        return true;
    }
    socket_.connectToHost(QString::fromStdString(host), port);
    return true;
}

// An attempt still under way is aborted at once. An open session is shut down by Qt after its
// pending writes, and SessionClosed follows later from the disconnected signal. In other states
// nothing happens.
void TWSocketEx::Close() {
    if (state_ == wsConnecting) {
        Abort();
        return;
    }
    if (state_ == wsConnected) socket_.disconnectFromHost();
}

// Closes from the event loop, so a data handler can ask for it and still finish its work. Closing
// makes repeated requests count once.
void TWSocketEx::CloseDelayed() {
    if (Closing) return;
    Closing = true;
    QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

void TWSocketEx::Abort() {
    if (state_ == wsClosed || state_ == wsInvalidState) return;
    ++connectGeneration_;
    // abort() may emit disconnected at once, and HandleDisconnected would then report the end in
    // addition to the SessionClosed call below. Blocking the signals keeps it to one report.
    const QSignalBlocker blocker(&socket_);
    socket_.abort();
    SessionClosed(0);
}

// Bytes are dropped without a report unless the session is connected. QTcpSocket buffers what it
// accepts; OnSendData and OnDataSent tell about the progress.
void TWSocketEx::Send(std::string_view bytes) {
    if (state_ != wsConnected || bytes.empty()) return;
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

// Takes one line without its line end: from "ab\r\ncd" it gives "ab" and leaves "cd". A bare \n
// ends a line too. Without a \n it returns false and removes nothing; an empty line returns true,
// so the result and not the text tells whether there was one.
bool TWSocketEx::ReceiveLine(std::string& line) {
    const size_t end = received_.find('\n');
    if (end == std::string::npos) return false;
    size_t length = end;
    if (length > 0 && received_[length - 1] == '\r') --length;
    line.assign(received_, 0, length);
    received_.erase(0, end + 1);
    return true;
}

// Appends to dest and does not replace it. Returns how many bytes were moved, 0 when the buffer is
// empty.
size_t TWSocketEx::ReceiveRaw(std::string& dest, size_t max) {
    const size_t n = std::min(max, received_.size());
    dest.append(received_, 0, n);
    received_.erase(0, n);
    return n;
}

// ---------------------------------------------------------------------------

void TWSocketEx::HandleConnected() {
    if (state_ != wsConnecting) return;
    if (SocksServer.empty()) {
        SessionConnected();
        return;
    }
    TSocksLevel level = TSocksLevel::Socks5;
    ParseSocksLevel(SocksLevel, level);
    // The other levels pass a host name on to the proxy, and an IPv4 literal needs no lookup, so
    // both cases start the negotiation at once.
    if (level != TSocksLevel::Socks4 || IsIPv4Literal(Addr)) {
        StartSocks(Addr);
        return;
    }
    // SOCKS 4 carries an address only: resolve the name here first.
    const int generation = connectGeneration_;
    QHostInfo::lookupHost(QString::fromStdString(Addr), this, [this, generation](const QHostInfo& info) {
        // The lookup can outlast the attempt: after an abort, or an abort and a new Connect, its
        // answer belongs to nobody. Passing this as the context covers the case where the object
        // is gone.
        if (generation != connectGeneration_ || state_ != wsConnecting) return;
        for (const QHostAddress& address : info.addresses()) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol) {
                StartSocks(address.toString().toStdString());
                return;
            }
        }
        CurrentSocketError = "Host not found: " + Addr;
        FailConnect(sockErrHostNotFound);
    });
}

// Sends the first message of the negotiation. targetHost is Addr, or the address it was resolved
// to for SOCKS 4. Since the password is cleared here, it has to be set again before another
// attempt that authenticates.
void TWSocketEx::StartSocks(const std::string& targetHost) {
    TSocksRequest request;
    ParseSocksLevel(SocksLevel, request.level);
    request.host = targetHost;
    quint16 port = 0;
    ParsePort(Port, port);
    request.port = port;
    request.authenticate = SocksAuthentication;
    request.user = SocksUsercode;
    request.password = SocksPassword;
    SocksPassword.clear();  // the clear password lives only while the proxy is asked
    socks_ = std::make_unique<TSocksNegotiator>(std::move(request));
    socks_->OnAuthState = [this](int state) {
        if (OnSocksAuthState) OnSocksAuthState(*this, state);
    };
    const std::string first = socks_->Start();
    // The negotiator can refuse a request before a byte is sent. FeedSocks with no data then takes
    // the common failure path.
    if (socks_->Failed()) {
        FeedSocks({});
        return;
    }
    socket_.write(first.data(), static_cast<qint64>(first.size()));
}

// Passes the proxy's bytes to the negotiator and writes back its answer, for as many rounds as the
// negotiation takes. The reply goes out before the status is looked at. It is called only while
// socks_ is set.
void TWSocketEx::FeedSocks(std::string_view bytes) {
    std::string reply;
    const auto status = socks_->Failed() ? TSocksNegotiator::TStatus::Failed : socks_->Feed(bytes, reply);
    if (!reply.empty()) socket_.write(reply.data(), static_cast<qint64>(reply.size()));
    if (status == TSocksNegotiator::TStatus::Failed) {
        // Code and text are copied because FailConnect ends in SessionClosed, which destroys the
        // negotiator.
        const int code = socks_->ErrorCode();
        const std::string message = socks_->ErrorText();
        CurrentSocketError = message;
        if (OnSocksError) OnSocksError(*this, code, message);
        FailConnect(code);
        return;
    }
    if (status != TSocksNegotiator::TStatus::Done) return;
    // The proxy's last packet can already hold the first bytes of the server. They are saved
    // before the negotiator goes, and SessionConnected delivers them.
    received_ = socks_->TakeLeftover();
    socks_.reset();
    if (OnSocksConnected) OnSocksConnected(*this, 0);
    SessionConnected();
}

// The state changes before the callback, so the handler can already send. DeliverData at the end
// covers bytes left over from the proxy negotiation, for which no further readyRead signal would
// come.
void TWSocketEx::SessionConnected() {
    SetState(wsConnected);
    const QPointer<TWSocketEx> self(this);
    if (OnSessionConnected) OnSessionConnected(*this, 0);
    if (!self) return;
    Connecting = false;
    Closing = false;
    DeliverData();
}

// Ends an attempt in a fixed order: the socket is aborted silently, OnSessionConnected gets the
// code, then SessionClosed reports the end. CurrentSocketError holds the text during the first
// callback and moves to LastSocketError after it. A text set by the caller is kept; otherwise the
// code's standard text is used.
void TWSocketEx::FailConnect(int code) {
    ++connectGeneration_;
    SocksPassword.clear();
    lastError_ = code;
    if (CurrentSocketError.empty()) CurrentSocketError = WSocketErrorDesc(code);
    Connecting = false;
    Closing = false;
    InDataHandler = false;
    {
        const QSignalBlocker blocker(&socket_);
        socket_.abort();
    }
    const QPointer<TWSocketEx> self(this);
    if (OnSessionConnected) OnSessionConnected(*this, code);
    if (!self) return;
    LastSocketError = CurrentSocketError;
    CurrentSocketError.clear();
    // The handler may have called Close or Abort itself, which has already reported the end.
    if (state_ != wsClosed) SessionClosed(code);
}

// Common end of a connection, whether it was ever established or not. Buffer, line mode and
// negotiator are reset before the callbacks, so the handlers see a closed object without old data.
// error is 0 for an ordinary end.
void TWSocketEx::SessionClosed(int error) {
    received_.clear();  // what the peer sent last is of no use any more
    LineMode = true;
    socks_.reset();
    SetState(wsClosed);
    const QPointer<TWSocketEx> self(this);
    if (OnSessionClosed) OnSessionClosed(*this, error);
    if (!self) return;
    Connecting = false;
    Closing = false;
    InDataHandler = false;
}

void TWSocketEx::SetState(TSocketState state) {
    if (state == state_) return;
    const TSocketState old = state_;
    // Stored before the callback, so a handler that asks for the state sees the new one. Setting
    // the same state again reports nothing.
    state_ = state;
    if (OnChangeState) OnChangeState(*this, old, state);
}

void TWSocketEx::HandleReadyRead() {
    const QByteArray bytes = socket_.readAll();
    // Before the session is up, bytes can only belong to the proxy negotiation; without a
    // negotiator they are dropped.
    if (state_ == wsConnecting) {
        if (socks_) FeedSocks(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        return;
    }
    if (state_ != wsConnected) return;
    received_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    DeliverData();
}

void TWSocketEx::HandleDisconnected() {
    if (state_ == wsConnecting) {
        // A proxy that hangs up during the negotiation is reported as a SOCKS error first, then as
        // a failed connect.
        if (socks_) {
            CurrentSocketError = "The proxy closed the connection";
            if (OnSocksError) OnSocksError(*this, socksProtocolError, CurrentSocketError);
        }
        FailConnect(sockErrConnectionReset);
        return;
    }
    // lastError_ is the code HandleError stored if an error came before the disconnect, otherwise
    // the 0 set by Connect.
    if (state_ == wsConnected) SessionClosed(lastError_);
}

void TWSocketEx::HandleError(QAbstractSocket::SocketError error) {
    if (state_ == wsConnecting) {
        CurrentSocketError = socket_.errorString().toStdString();
        FailConnect(CodeOf(error));
        return;
    }
    // A peer that closes an open session is an ordinary end, which the disconnected signal
    // reports; treating it as an error would call OnError for every such close.
    if (state_ != wsConnected || error == QAbstractSocket::RemoteHostClosedError) return;
    ReportError(CodeOf(error), socket_.errorString().toStdString());
}

// Reports an error of an open session without closing it. As in FailConnect, the text is current
// during the callback and becomes the last error afterwards.
void TWSocketEx::ReportError(int code, const std::string& message) {
    lastError_ = code;
    CurrentSocketError = message;
    const QPointer<TWSocketEx> self(this);
    if (OnError) OnError(*this);
    if (!self) return;
    LastSocketError = CurrentSocketError;
    CurrentSocketError.clear();
}

void TWSocketEx::HandleBytesWritten(qint64 bytes) {
    if (state_ != wsConnected) return;
    const QPointer<TWSocketEx> self(this);
    if (OnSendData) OnSendData(*this, static_cast<size_t>(bytes));
    if (!self) return;
    // OnSendData tells of each written portion, OnDataSent that Qt's write buffer has run empty.
    // One large Send can therefore cause several of the first before the second.
    if (socket_.bytesToWrite() == 0 && OnDataSent) OnDataSent(*this);
}

// ---------------------------------------------------------------------------

bool TWSocketEx::HasDeliverable() const {
    if (received_.empty()) return false;
    // Line mode waits for a complete line, raw mode takes any byte. A buffer over MaxLineLength
    // counts too, so that DeliverData gets the chance to report it.
    return !LineMode || received_.find('\n') != std::string::npos || received_.size() > MaxLineLength;
}

// Calls the data handler again and again while it makes progress, because one packet can hold
// several lines and no new signal comes for bytes already buffered.
void TWSocketEx::DeliverData() {
    if (delivering_) return;  // a handler runs an event loop; the outer call goes on
    delivering_ = true;
    const QPointer<TWSocketEx> self(this);
    while (state_ == wsConnected && HasDeliverable()) {
        // Only an unfinished line counts as too long; without this limit a peer that sends no \n
        // would make the buffer grow without end. A buffer over the limit that does contain a \n
        // is delivered as usual.
        if (LineMode && received_.size() > MaxLineLength && received_.find('\n') == std::string::npos) {
            ReportError(sockErrLineTooLong, WSocketErrorDesc(sockErrLineTooLong));
            if (!self) return;
            Abort();
            break;
        }
        const size_t before = received_.size();
        const bool lineMode = LineMode;
        const bool handled = CallDataHandler();
        if (!self) return;
        // A handler that took nothing would be called forever with the same bytes, so the loop
        // stops until more arrive. A change of LineMode counts as progress: after a switch to raw
        // mode the rest of the buffer can be delivered at once.
        if (!handled || (received_.size() == before && LineMode == lineMode)) break;
    }
    delivering_ = false;
}

// Returns false when there is no handler or it threw; the bytes it did not take stay buffered for
// the next delivery.
bool TWSocketEx::CallDataHandler() {
    if (!OnDataAvailable) return false;
    InDataHandler = true;
    const QPointer<TWSocketEx> self(this);
    bool handled = true;
    try {
        OnDataAvailable(*this, 0);
    } catch (const std::exception& e) {
        handled = false;
        if (self && OnBgException) {
            bool canClose = false;
            OnBgException(*this, e, canClose);
            if (self && canClose) CloseDelayed();
        }
    }
    if (self) InDataHandler = false;
    return handled;
}

}  // namespace kx
