#include "client/ui/framework/requester_link.h"

#include <QObject>
#include <QTimer>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"

namespace kx {

std::string ShortClassName(const QObject& object) {
    const std::string_view name = object.metaObject()->className();
    const size_t colon = name.rfind("::");
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 2));
}

std::string RequesterName(const QObject& object) {
    return ShortClassName(object) + ": " + object.objectName().toStdString();
}

namespace {
const std::string& Chosen(const std::string& given, const std::string& own) { return given.empty() ? own : given; }
}  // namespace

int SendCommandOn(TConnectionRec& connection, const std::string& command, const std::string& params,
                  const std::string& given, const std::string& own) {
    if (!connection.OnSendCommand) return srRefused;
    return connection.OnSendCommand(connection.Socket.get(), command, params, Chosen(given, own));
}

int SendStreamOn(TConnectionRec& connection, std::string_view stream, const std::string& command,
                 const std::string& params, const std::string& given, const std::string& own, int kind) {
    if (!connection.OnSendStream) return srRefused;
    return connection.OnSendStream(connection.Socket.get(), stream, command, params, Chosen(given, own), kind);
}

int DbGenerationOf(const TConnectionRec* connection) { return connection ? connection->DbVersion.a : 0; }

TKartexOpenDatabase* ReadySessionOf(const TConnectionRec* connection) {
    TKartexOpenDatabaseList* list = OpenDatabases();
    return list && connection ? list->FindByConnection(connection, true) : nullptr;
}

int SessionSolId(const TKartexOpenDatabase* session) {
    return session ? std::max(0, session->SolIdValue()) : 0;
}

void AddSolIdFragment(const TConnectionRec* connection, const TKartexOpenDatabase* session, int solId, int mode,
                      std::string& fragment) {
    if (!connection || !session || DbGenerationOf(connection) < 4) return;
    const std::string param = "SOL_ID=" + std::to_string(solId);
    fragment = mode == 0 ? "," + param : param + ",";
}

void StopOwnedTimers(QObject& owner) {
    for (QTimer* timer : owner.findChildren<QTimer*>()) {
        timer->stop();
        QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    }
}

}  // namespace kx
