#include "client/core/net/command_channel.h"

#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

#include <memory>

#include "common/files/folders.h"

namespace kx {

namespace {

constexpr int kChannelConnectWaitMs = 2000;
// The receiver answers before it runs the request: only a client stuck in
// a long step keeps the sender waiting this long.
constexpr int kChannelAnswerWaitMs = 30000;
constexpr qsizetype kChannelHeaderSize = 5;

// Sends one request and reads the answer byte; true for "1".
bool SendChannelRequest(const std::string& path, const QByteArray& request) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    if (!socket.waitForConnected(kChannelConnectWaitMs)) return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(kChannelConnectWaitMs)) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(kChannelAnswerWaitMs)) return false;
    char answer = 0;
    return socket.getChar(&answer) && answer == '1';
}

}  // namespace

QByteArray CommandRequest(const std::string& text) {
    QByteArray request(kChannelHeaderSize, 'C');
    qToBigEndian<quint32>(static_cast<quint32>(text.size()), request.data() + 1);
    return request + QByteArray::fromStdString(text);
}

TChannelRequestReader::TState TChannelRequestReader::Feed(const QByteArray& bytes) {
    if (state_ != NeedMore) return state_;
    buffer_ += bytes;
    if (buffer_.isEmpty()) return NeedMore;
    if (buffer_[0] == 'R') return state_ = Restore;
    if (buffer_[0] != 'C') return state_ = Refused;
    if (buffer_.size() < kChannelHeaderSize) return NeedMore;
    const quint32 length = qFromBigEndian<quint32>(buffer_.constData() + 1);
    // Refused before a byte of the text is kept.
    if (length > kHandOverMaxText) return state_ = Refused;
    if (buffer_.size() < kChannelHeaderSize + static_cast<qsizetype>(length)) return NeedMore;
    text_ = buffer_.mid(kChannelHeaderSize, length).toStdString();
    buffer_.clear();
    return state_ = Command;
}

std::string TCommandChannel::SocketPath() { return GetUserDataFolder(TSpecialFolder::AppData) + "OMS_command"; }

bool TCommandChannel::FindRunningClient(const std::string& path) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(path));
    return socket.waitForConnected(kChannelConnectWaitMs);
}

bool TCommandChannel::SendRestore(const std::string& path) { return SendChannelRequest(path, "R"); }

bool TCommandChannel::HandOverCommand(const std::string& text, const std::string& path) {
    if (text.empty() || text.size() > kHandOverMaxText) return false;
    return SendChannelRequest(path, CommandRequest(text));
}

bool TCommandChannel::Listen(const std::string& path) {
    const QString name = QString::fromStdString(path);
    ForceFolder(GetUserDataFolder(TSpecialFolder::AppData));
    // Only this user reaches the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(name);
    if (!server_.listen(name)) return false;
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) Serve(socket);
    });
    return true;
}

void TCommandChannel::Serve(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto reader = std::make_shared<TChannelRequestReader>();
    const auto read = [this, socket, reader] {
        const TChannelRequestReader::TState state = reader->Feed(socket->readAll());
        if (state == TChannelRequestReader::NeedMore) return;
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const bool accepted = state != TChannelRequestReader::Refused && !(Refusing && Refusing());
        socket->write(accepted ? "1" : "0");
        socket->flush();
        socket->disconnectFromServer();
        if (!accepted) return;
        // The request runs after the answer has gone, outside the socket's handler.
        const std::string text = reader->Text();
        QTimer::singleShot(0, this, [this, state, text] {
            if (state == TChannelRequestReader::Restore) {
                if (OnRestore) OnRestore();
            } else if (OnCommand) {
                OnCommand(text);
            }
        });
    };
    connect(socket, &QLocalSocket::readyRead, this, read);
    if (socket->bytesAvailable() > 0) read();
}

}  // namespace kx
