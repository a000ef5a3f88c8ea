#include "client/ui/framework/qvc_frame.h"

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/net/response_handler.h"
#include "client/ui/framework/requester_link.h"

namespace kx {

namespace {
TResponseHandler CommandHandler(TQVC_Frame* frame) { return MakeHandler<&TQVC_Frame::ProcessCommand>(frame); }
TResponseHandler StreamHandler(TQVC_Frame* frame) { return MakeHandler<&TQVC_Frame::ProcessStream>(frame); }
}  // namespace

TQVC_Frame::TQVC_Frame(QWidget* parent) : QFrame(parent) {}

TQVC_Frame::~TQVC_Frame() {
    StopOwnedTimers(*this);
    if (Connection) Unregister();
    Connection = nullptr;
}

std::string TQVC_Frame::ClassName() const { return ShortClassName(*this); }

int TQVC_Frame::GetDbVersion() const { return DbGenerationOf(Connection); }

void TQVC_Frame::SetConnection(TConnectionRec* newConnection) {
    if (newConnection == Connection) {
        if (OpenDatabase && OpenDatabase->Active) SolId = SessionSolId(OpenDatabase);
        return;
    }
    if (Connection) {
        Unregister();
        OpenDatabase = nullptr;
    }
    SolId = 0;
    RequesterId.clear();
    Connection = newConnection;
    if (!newConnection) return;
    if (newConnection->Socket)
        RequesterId = newConnection->Socket->RegisterRequester(ClassName() + ": " + objectName().toStdString(),
                                                               static_cast<uint8_t>(GetRequesterFlag()),
                                                               CommandHandler(this), StreamHandler(this));
    OpenDatabase = ReadySessionOf(newConnection);
    SolId = SessionSolId(OpenDatabase);
}

void TQVC_Frame::Unregister() {
    TConnectionData* socket = Connection->Socket.get();
    if (socket && !socket->Destroying) socket->UnregisterRequester(RequesterId, CommandHandler(this), StreamHandler(this));
}

int TQVC_Frame::SendCommand(const std::string& command, const std::string& params, const std::string& requesterId) {
    return SendCommandOn(*Connection, command, params, requesterId, RequesterId);
}

int TQVC_Frame::SendStream(std::string_view stream, const std::string& command, const std::string& params,
                           const std::string& requesterId, int kind) {
    return SendStreamOn(*Connection, stream, command, params, requesterId, RequesterId, kind);
}

void FrameAddSolIdParam(const TQVC_Frame& frame, int mode, std::string& fragment) {
    AddSolIdFragment(frame.Connection, frame.OpenDatabase, frame.SolId, mode, fragment);
}

}  // namespace kx
