/*
 * Runs Python's web server as a child process and learns its port by reading what it prints. The
 * constructor blocks until the port is known, the process ends or the deadline passes, so Url can
 * be used right after it; the destructor kills the server.
 */
#include "http_folder_server.h"

#include <QDeadlineTimer>
#include <QRegularExpression>

namespace kx::test {

HttpFolderServer::HttpFolderServer(const std::string& folder) {
    process_.setStandardErrorFile(QProcess::nullDevice());
    // Port 0 lets the system pick a free one. With -u the line naming it is not held back in
    // Python's output buffer.
    process_.start(QStringLiteral("python3"),
                   {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("0"),
                    QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                    QString::fromStdString(folder)});
    if (!process_.waitForStarted(10000)) return;
    // "Serving HTTP on 127.0.0.1 port 40123 (http://127.0.0.1:40123/) ..."
    static const QRegularExpression kPort(QStringLiteral("port (\\d+)"));
    QByteArray out;
    QDeadlineTimer deadline(20000);
    // The line may arrive in pieces, so everything read so far is matched again each time.
    while (!kPort.match(QString::fromUtf8(out)).hasMatch() && process_.state() == QProcess::Running &&
           !deadline.hasExpired()) {
        process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()));
        out += process_.readAllStandardOutput();
    }
    if (const auto m = kPort.match(QString::fromUtf8(out)); m.hasMatch()) port_ = m.captured(1).toInt();
}

HttpFolderServer::~HttpFolderServer() {
    process_.kill();
    process_.waitForFinished(5000);
}

std::string HttpFolderServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + path;
}

}  // namespace kx::test
