/*
 * Carries one command line over a local socket between two processes of the same user. The sending
 * side, HandOver, joins the arguments with a NUL after each and blocks while connecting and
 * writing. The receiving side, Listen, works from the event loop, splits the bytes again and
 * passes the list to the stored callback.
 */
#include "command_channel.h"

#include <QLocalSocket>

#include "common/files/folders.h"

namespace kx {

namespace {
// One command line: the arguments separated by NUL characters, at most 8192 bytes.
constexpr qint64 kCommandSize = 8192;
constexpr int kWaitMs = 2000;
}  // namespace

std::string TCommandChannel::SocketPath() { return GetUserDataFolder(TSpecialFolder::AppData) + "OMS_command"; }

// {"-a", "b"} travels as five bytes, each argument followed by a NUL. True means that a connection
// was made; no reply is read.
bool TCommandChannel::HandOver(const std::vector<std::string>& args) {
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(SocketPath()));
    if (!socket.waitForConnected(kWaitMs)) return false;
    QByteArray text;
    for (const std::string& arg : args) text += QByteArray::fromStdString(arg) + '\0';
    socket.write(text.left(kCommandSize));
    socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    return true;
}

bool TCommandChannel::Listen(std::function<void(const std::vector<std::string>&)> onCommand) {
    onCommand_ = std::move(onCommand);
    const QString path = QString::fromStdString(SocketPath());
    ForceFolder(GetUserDataFolder(TSpecialFolder::AppData));
    // Only this user reaches the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a crashed process would make listen fail. This removes a live
    // instance's file too, so try HandOver first.
    QLocalServer::removeServer(path);
    if (!server_.listen(path)) return false;
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->bytesAvailable() > kCommandSize) {
                    socket->abort();
                    return;
                }
                std::vector<std::string> args;
                // The closing NUL yields an empty last part, which is dropped like any empty
                // argument.
                for (const QByteArray& part : socket->readAll().split('\0'))
                    if (!part.isEmpty()) args.push_back(part.toStdString());
                if (onCommand_ && !args.empty()) onCommand_(args);
            });
        }
    });
    return true;
}

}  // namespace kx
