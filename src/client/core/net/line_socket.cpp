#include "client/core/net/line_socket.h"

#include <QHostAddress>
#include <QHostInfo>
#include <algorithm>
#include <charconv>

#include "common/protocol/line_protocol.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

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

bool ParsePort(const std::string& text, quint16& port) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) return false;
    port = static_cast<quint16>(value);
    return true;
}

// A buffer that held a long line is given back once it is empty.
constexpr size_t kKeptBufferCapacity = size_t{1} << 20;

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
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
        if (code >= socksProtocolError && code <= socksBadRequest) return SocksErrorDescription(code);
        return "Socket error";
    }
}

std::string WSocketErrorText(int code, std::string_view message, std::string_view separator) {
    std::string text = WSocketErrorDesc(code);
    std::string_view said = message;  // compared without its closing full stop
    while (!said.empty() && (said.back() == '.' || static_cast<unsigned char>(said.back()) <= ' '))
        said.remove_suffix(1);
    if (!said.empty() && !SameTextAscii(said, text)) text.append(separator).append(message);
    return text;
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
    if (state_ != wsClosed && state_ != wsInvalidState) return false;
    ++connectGeneration_;
    Connecting = true;
    Closing = false;
    closePosted_ = false;
    lastError_ = 0;
    ClearReceived();
    LineMode = true;
    socks_.reset();
    SetState(wsConnecting);

    const bool proxied = !SocksServer.empty();
    const std::string& host = proxied ? SocksServer : Addr;
    quint16 port = 0;
    TSocksLevel level;
    if (!ParsePort(proxied ? SocksPort : Port, port) || host.empty() ||
        (proxied && !ParseSocksLevel(SocksLevel, level))) {
        // Reported from the event loop, like every other connect failure.
        const int generation = connectGeneration_;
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

void TWSocketEx::Close() {
    if (state_ == wsConnecting) {
        Abort();
        return;
    }
    if (state_ == wsConnected) socket_.disconnectFromHost();
}

void TWSocketEx::CloseDelayed() {
    if (Closing) return;
    Closing = true;
    QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

void TWSocketEx::Abort() {
    if (state_ == wsClosed || state_ == wsInvalidState) return;
    ++connectGeneration_;
    const QSignalBlocker blocker(&socket_);
    socket_.abort();
    SessionClosed(0);
}

void TWSocketEx::Send(std::string_view bytes) {
    if (state_ != wsConnected || bytes.empty()) return;
    socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

void TWSocketEx::SendLine(std::string_view line) {
    Send(LineToWire(line));
    Send(kLineEnd);
}

bool TWSocketEx::ReceiveLine(std::string& line) {
    const size_t end = LineEnd();
    if (end == std::string::npos) return false;
    size_t length = end;
    if (length > 0 && received_[taken_ + length - 1] == '\r') --length;
    const std::string_view raw(received_.data() + taken_, length);
    if (!IsAscii(raw)) {
        line = LineFromWire(raw);
    } else if (taken_ == 0 && end + 1 == received_.size()) {
        // The buffer holds just this line: it becomes the line, no copy.
        received_.resize(length);
        line = std::move(received_);
        received_ = std::string();
        ClearReceived();
        return true;
    } else {
        line.assign(raw);
    }
    Take(end + 1);
    return true;
}

size_t TWSocketEx::ReceiveRaw(std::string& dest, size_t max) {
    const size_t n = std::min(max, RcvdCount());
    dest.append(received_, taken_, n);
    Take(n);
    return n;
}

size_t TWSocketEx::LineEnd() {
    const size_t at = received_.find('\n', taken_ + scanned_);
    if (at == std::string::npos) {
        scanned_ = RcvdCount();
        return std::string::npos;
    }
    scanned_ = at - taken_;  // the next call finds the LF at once
    return scanned_;
}

size_t TWSocketEx::WaitingLineLength() {
    const size_t end = LineEnd();
    size_t length = end == std::string::npos ? RcvdCount() : end;
    // A CR before the LF (or last, its LF still to come) is the line end.
    if (length > 0 && received_[taken_ + length - 1] == '\r') --length;
    return length;
}

void TWSocketEx::Take(size_t count) {
    taken_ += count;
    scanned_ = scanned_ > count ? scanned_ - count : 0;
    if (taken_ == received_.size()) ClearReceived();
}

void TWSocketEx::ClearReceived() {
    if (received_.capacity() > kKeptBufferCapacity)
        received_ = std::string();
    else
        received_.clear();
    taken_ = 0;
    scanned_ = 0;
}

void TWSocketEx::ReadIntoBuffer() {
    const qint64 available = socket_.bytesAvailable();
    if (available <= 0) return;
    if (taken_ > 0 && taken_ >= received_.size() / 2) {
        received_.erase(0, taken_);
        taken_ = 0;
    }
    const size_t old = received_.size();
    received_.resize(old + static_cast<size_t>(available));
    const qint64 read = socket_.read(received_.data() + old, available);
    received_.resize(old + static_cast<size_t>(std::max<qint64>(read, 0)));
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
    if (level != TSocksLevel::Socks4 || IsIPv4Literal(Addr)) {
        StartSocks(Addr);
        return;
    }
    // SOCKS 4 carries an address only: resolve the name here first.
    const int generation = connectGeneration_;
    QHostInfo::lookupHost(QString::fromStdString(Addr), this, [this, generation](const QHostInfo& info) {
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
    if (socks_->Failed()) {
        FeedSocks({});
        return;
    }
    socket_.write(first.data(), static_cast<qint64>(first.size()));
}

void TWSocketEx::FeedSocks(std::string_view bytes) {
    std::string reply;
    const auto status = socks_->Failed() ? TSocksNegotiator::TStatus::Failed : socks_->Feed(bytes, reply);
    if (!reply.empty()) socket_.write(reply.data(), static_cast<qint64>(reply.size()));
    if (status == TSocksNegotiator::TStatus::Failed) {
        const int code = socks_->ErrorCode();
        const std::string message = socks_->ErrorText();
        CurrentSocketError = message;
        if (OnSocksError) OnSocksError(*this, code, message);
        FailConnect(code);
        return;
    }
    if (status != TSocksNegotiator::TStatus::Done) return;
    ClearReceived();
    received_ = socks_->TakeLeftover();
    socks_.reset();
    if (OnSocksConnected) OnSocksConnected(*this, 0);
    SessionConnected();
}

void TWSocketEx::SessionConnected() {
    SetState(wsConnected);
    const QPointer<TWSocketEx> self(this);
    if (OnSessionConnected) OnSessionConnected(*this, 0);
    if (!self) return;
    Connecting = false;
    Closing = false;
    DeliverData();
}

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
    if (state_ != wsClosed) SessionClosed(code);
}

void TWSocketEx::SessionClosed(int error) {
    ClearReceived();  // what the peer sent last is of no use any more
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
    state_ = state;
    if (OnChangeState) OnChangeState(*this, old, state);
}

void TWSocketEx::HandleReadyRead() {
    if (state_ != wsConnected) {
        const QByteArray bytes = socket_.readAll();
        if (state_ == wsConnecting && socks_)
            FeedSocks(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        return;
    }
    ReadIntoBuffer();
    DeliverData();
}

void TWSocketEx::HandleDisconnected() {
    if (state_ == wsConnecting) {
        if (socks_) {
            CurrentSocketError = "The proxy closed the connection";
            if (OnSocksError) OnSocksError(*this, socksProtocolError, CurrentSocketError);
        }
        FailConnect(sockErrConnectionReset);
        return;
    }
    if (state_ == wsConnected) SessionClosed(lastError_);
}

void TWSocketEx::HandleError(QAbstractSocket::SocketError error) {
    if (state_ == wsConnecting) {
        CurrentSocketError = socket_.errorString().toStdString();
        FailConnect(CodeOf(error));
        return;
    }
    if (state_ != wsConnected || error == QAbstractSocket::RemoteHostClosedError) return;
    ReportError(CodeOf(error), socket_.errorString().toStdString());
}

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
    if (socket_.bytesToWrite() == 0 && OnDataSent) OnDataSent(*this);
}

// ---------------------------------------------------------------------------

bool TWSocketEx::HasDeliverable() {
    if (RcvdCount() == 0) return false;
    return !LineMode || LineEnd() != std::string::npos || WaitingLineLength() > MaxLineLength;
}

void TWSocketEx::DeliverData() {
    if (delivering_) return;  // a handler runs an event loop; the outer call goes on
    delivering_ = true;
    const QPointer<TWSocketEx> self(this);
    while (state_ == wsConnected && HasDeliverable()) {
        // Every line is bounded, also one whose end came in the same read.
        if (LineMode && WaitingLineLength() > MaxLineLength) {
            ReportError(sockErrLineTooLong, WSocketErrorDesc(sockErrLineTooLong));
            if (!self) return;
            Abort();
            break;
        }
        const size_t before = RcvdCount();
        const bool lineMode = LineMode;
        const bool handled = CallDataHandler();
        if (!self) return;
        if (!handled || (RcvdCount() == before && LineMode == lineMode)) break;
    }
    delivering_ = false;
}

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
