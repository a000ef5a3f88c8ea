/*
 * Plays the server side of a connection with Qt's socket signals, so bytes arrive only while the
 * event loop runs, as it does inside the Wait and Next methods. Accept appends what comes in to
 * received_, and taken_ marks how far NextLine and NextBytes have read. Both start afresh with
 * each new client.
 */
#include "support/qt/scripted_peer.h"

#include <QHostAddress>

#include "support/qt/qt_wait.h"

namespace kx::test {

ScriptedPeer::ScriptedPeer(std::string banner) : banner_(std::move(banner)) {
    QtApp();
    QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    if (!server_.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("scripted peer cannot listen");
}

ScriptedPeer::~ScriptedPeer() {
    if (client_) {
        // Drops the signal handlers first, because abort() can emit disconnected at once and would
        // call back into this object.
        client_->disconnect();
        client_->abort();
        delete client_;
    }
}

quint16 ScriptedPeer::Port() const { return server_.serverPort(); }

void ScriptedPeer::Accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The newest connection wins and the earlier client is cut off; deleteLater is used
        // because this runs inside a signal handler.
        if (client_) {
            client_->disconnect();
            client_->abort();
            client_->deleteLater();
        }
        client_ = socket;
        ++clients_;
        clientGone_ = false;
        received_.clear();
        taken_ = 0;
        QObject::connect(socket, &QTcpSocket::readyRead, [this, socket] {
            // Ignores a socket that has been replaced, so its bytes cannot mix with the current
            // client's.
            if (socket != client_) return;
            const QByteArray bytes = socket->readAll();
            received_.append(bytes.constData(), static_cast<size_t>(bytes.size()));
        });
        QObject::connect(socket, &QTcpSocket::disconnected, [this, socket] {
            if (socket == client_) clientGone_ = true;
        });
        if (!banner_.empty()) SendLine("connected " + banner_);
    }
}

bool ScriptedPeer::WaitForClient(int timeoutMs) { return WaitUntil([this] { return HasClient(); }, timeoutMs); }

bool ScriptedPeer::HasClient() const { return client_ && !clientGone_; }

bool ScriptedPeer::WaitForClientGone(int timeoutMs) {
    return WaitUntil([this] { return clientGone_ || !client_; }, timeoutMs);
}

std::optional<std::string> ScriptedPeer::NextLine(int timeoutMs) {
    size_t end = std::string::npos;
    WaitUntil(
        [&] {
            // With "ab\r\ncd" received and taken_ 0, end is 2, the line is "ab" and taken_ becomes
            // 4, leaving "cd" pending. On a timeout nothing is taken, so a half line stays for the
            // next call.
            end = received_.find("\r\n", taken_);
            return end != std::string::npos;
        },
        timeoutMs);
    if (end == std::string::npos) return std::nullopt;
    std::string line = received_.substr(taken_, end - taken_);
    taken_ = end + 2;
    return line;
}

std::optional<std::string> ScriptedPeer::NextBytes(size_t n, int timeoutMs) {
    if (!WaitUntil([&] { return Pending() >= n; }, timeoutMs)) return std::nullopt;
    std::string bytes = received_.substr(taken_, n);
    taken_ += n;
    return bytes;
}

void ScriptedPeer::Send(std::string_view bytes) {
    if (!client_) return;
    client_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    client_->flush();
}

void ScriptedPeer::CloseClient() {
    // Closes gracefully: Qt sends what is still buffered before it disconnects.
    if (client_) client_->disconnectFromHost();
}

}  // namespace kx::test
