// The request queue and writer of the connections manager: every command and
// stream is queued in sending order and written one at a time; after
// something was written on a connection, nothing more goes out on it until
// the server's next line on it has been read.
#include <string_view>

#include "client/core/connections/connections_manager.h"

#include <algorithm>
#include "client/core/connections/login_params.h"
#include "common/protocol/line_protocol.h"
#include "common/text/text_case.h"
#include "common/text/tick_counter.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

// The commands a connection may send before its database is logged in.
constexpr std::string_view kBeforeLoginCommands = ";setCompressedStreams;setGui;getDBList;checkVersions;downloadUpdate;";
// Command name used when a stream is queued without one of its own.
constexpr std::string_view kStreamCommand = "stream";
constexpr std::string_view kQueryBreak = "cxQueryBreak";

// A missing socket or one without a connection record counts as not logged in, so the gate then
// passes just the commands allowed before login.
uint8_t LoginStateOf(const TConnectionData* socket) {
    return socket && socket->ConnectionRec ? socket->ConnectionRec->LoginState : uint8_t{lsNotLoggedIn};
}

// The cast relies on SendStream, which has already brought the compression value into the range
// scAsConnection to scNever. The socket must not be null here.
bool ShouldCompress(const TConnectionData* socket, const TCSBufferItem& item) {
    const bool asked = socket->ConnectionRec && (socket->ConnectionRec->Options & kOptionCompressedStreams);
    // The options are the stream kinds of the protocol, in the same order.
    return ShouldPackStream(static_cast<TStreamKind>(item.Compression), asked, item.Stream);
}

}  // namespace

// Decides for a login state whether a command is sent, held or refused. Holding happens only
// during the login itself: "logout" then waits, while "login" and "getDBList" go out at once. The
// login command is refused in lsNotLoggedIn, so the state has to be lsLoggingIn before it is
// queued.
int TConnectionsManager::CanSendInState(int loginState, std::string_view command) {
    const bool beforeLogin = kBeforeLoginCommands.find(command) != std::string_view::npos;
    switch (loginState) {
    case lsNotLoggedIn:
    case lsLoginFailed: return beforeLogin ? sgSend : sgRefuse;
    case lsLoggedIn: return sgSend;
    case lsLoggingIn: return beforeLogin || command == "login" ? sgSend : sgHold;
    case lsLoggingOut: return command == "logout" ? sgSend : sgRefuse;
    default: return sgRefuse;
    }
}

// Checks the command and appends it to the queue; the writing happens later in TimerCSBufferTimer.
// A held command is queued as well, and srHeld just tells the caller that it waits for the login.
int TConnectionsManager::SendCommand(TConnectionData* socket, const std::string& command, const std::string& params,
                                     const std::string& requesterId) {
    if (!socket || command.empty() || destroying_) return srRefused;
    // A line break or blank in the wrong place would let a value add lines
    // or commands of its own.
    if (!IsSafeLinePart(command, false) || !IsSafeLinePart(requesterId, false) || !IsSafeLinePart(params, true))
        return srRefused;
    const int gate = CanSendInState(LoginStateOf(socket), command);
    if (gate == sgRefuse) return srRefused;
    timerCSBuffer_.stop();
    queue_.push_back({false, socket, command, params, requesterId, {}, scAsConnection});
    StartTimer();
    return gate == sgHold ? srHeld : srQueued;
}

// Queues like SendCommand, with the data copied into the item because the caller's view need not
// outlive this call.
int TConnectionsManager::SendStream(TConnectionData* socket, std::string_view stream, const std::string& command,
                                    const std::string& params, const std::string& requesterId, int compression) {
    if (!socket || stream.empty() || destroying_) return srRefused;
    const std::string name = command.empty() ? std::string(kStreamCommand) : command;
    if (!IsSafeLinePart(name, false) || !IsSafeLinePart(requesterId, false) || !IsSafeLinePart(params, true))
        return srRefused;
    const int gate = CanSendInState(LoginStateOf(socket), name);
    if (gate == sgRefuse) return srRefused;
    timerCSBuffer_.stop();
    // A value outside the known options falls back to the connection's own setting, which keeps
    // the later cast to TStreamKind within its range.
    const auto option = static_cast<uint8_t>(compression >= scAsConnection && compression <= scNever ? compression
                                                                                                     : scAsConnection);
    queue_.push_back({true, socket, name, params, requesterId, std::string(stream), option});
    // With a busy connection the timer stays stopped after the stop above; StartTimerWhenIdle or a
    // later queued command starts it again.
    if (!ConnectionBusy(socket)) StartTimer();
    return gate == sgHold ? srHeld : srQueued;
}

void TConnectionsManager::StartTimer() {
    if (!queue_.empty() && !destroying_) timerCSBuffer_.start();
}

// Resumes the queue once the connection has nothing under way. A timer that already runs is left
// alone, and a null socket skips the connection checks.
void TConnectionsManager::StartTimerWhenIdle(const TConnectionData* socket) {
    if (queue_.empty() || timerCSBuffer_.isActive()) return;
    // Received bytes that are still unread count as activity too, so the next item waits until
    // they have been consumed.
    if (socket && (ConnectionBusy(socket) || socket->RcvdCount() > 0)) return;
    StartTimer();
}

// One writer step, which handles at most the head of the queue. The timer is stopped first and
// started again only where the head was voided, held or blocked by a busy connection. After an
// item was written or dropped, the next step has to come from StartTimerWhenIdle or from newly
// queued work.
void TConnectionsManager::TimerCSBufferTimer() {
    timerCSBuffer_.stop();
    ++writerSteps_;
    if (queue_.empty()) return;
    TCSBufferItem& head = queue_.front();
    TConnectionData* socket = head.Connection;
    // VoidRequests leaves emptied items in their places; they are discarded here, one per step.
    if (!socket) {
        queue_.pop_front();
        StartTimer();
        return;
    }
    if (ConnectionBusy(socket)) {
        // The whole queue waits behind a busy connection.
        StartTimer();
        return;
    }
    int result = srQueued;
    try {
        result = head.IsStream ? SendBufferStream(socket, head) : SendBufferCommand(socket, head);
    } catch (const std::exception&) {
        result = srQueued;  // the item is dropped
    }
    if (result == srHeld) {
        StartTimer();  // held at the head until the login lets it through
        return;
    }
    // A handler run while writing may have voided or removed items; the head
    // is still the item written unless the queue was emptied meanwhile.
    if (!queue_.empty()) queue_.pop_front();
}

// The gate is asked again because the login state may have changed since the command was queued.
// The connection test comes before the hold test; otherwise a held command whose connection is
// gone would stay at the head and block the items of the other connections.
int TConnectionsManager::SendBufferCommand(TConnectionData* socket, TCSBufferItem& item) {
    if (!socket || item.Command.empty()) return srRefused;
    const int gate = CanSendInState(LoginStateOf(socket), item.Command);
    if (!IsConnected(socket)) {
        // A command whose connection went away is dropped when its turn comes.
        if (socket->ConnectionRec) socket->ConnectionRec->LoginState = lsNotLoggedIn;
        return srRefused;
    }
    if (gate == sgHold) return srHeld;
    if (gate == sgRefuse) return srRefused;

    socket->TransferState = jsSendCommand;
    socket->LastCommand = item.Command;
    const std::string line = BuildCommandLine(item.RequesterId, item.Command, item.Params);
    // The masked line is what is remembered and shown in the console; the full line goes to
    // SendLine alone.
    socket->LastCommandLine = MaskCommandLine(item.Command, line);
    socket->SendTicks = GetTickCount32();
    ++socket->WrittenCount;
    socket->SendLine(line);
    if (socket->ConnectionRec)
        ui_->AddConsoleLine("[" + DateTimeToDEF_DateTimeFormat(Now()) + "] " + socket->ConnectionRec->Server.str() +
                            ":< " + socket->LastCommandLine);
    RaiseActivity(item.RequesterId, true);
    if (item.Command == kQueryBreak) {
        // Whatever is being received is dropped, and no answer is awaited.
        socket->EndDataBlock();
    }
    return srQueued;
}

// Writes a command line that announces the payload's size, followed by the payload itself. The
// gate and connection rules are those of SendBufferCommand.
int TConnectionsManager::SendBufferStream(TConnectionData* socket, TCSBufferItem& item) {
    if (!socket || item.Stream.empty()) return srRefused;
    if (item.Command.empty()) item.Command = std::string(kStreamCommand);
    const int gate = CanSendInState(LoginStateOf(socket), item.Command);
    if (!IsConnected(socket)) {
        if (socket->ConnectionRec) socket->ConnectionRec->LoginState = lsNotLoggedIn;
        return srRefused;
    }
    if (gate == sgRefuse) return srRefused;
    if (gate == sgHold) return srHeld;

    socket->TransferState = jsSendCommand;
    // The handler runs before anything is written, so an exception from it leaves no announced but
    // missing payload on the connection.
    if (OnRequesterActivity) OnRequesterActivity(0, item.RequesterId, true);  // its failure drops the item
    socket->LastCommand = item.Command;

    // The item gives up its data here, since it leaves the queue after this call. The size
    // announced in the line must be that of the packed bytes: 5000 bytes packed to 1200 are
    // announced as 1200.
    std::string payload = ShouldCompress(socket, item) ? PackStream(item.Stream) : std::move(item.Stream);
    std::string line = BuildCommandLine(item.RequesterId, item.Command, std::to_string(payload.size()));
    if (!item.Params.empty()) line += " " + item.Params;
    socket->LastCommandLine = line;
    socket->SendTicks = GetTickCount32();
    ++socket->WrittenCount;
    socket->TransferState = jsPutStream;
    // The progress counters are reset before the write, because SendData adds to SendDone and
    // reports it against SendTotal.
    socket->SendTotal = static_cast<int64_t>(payload.size());
    socket->SendDone = 0;
    socket->SendLine(line);
    socket->Send(payload);
    if (socket->ConnectionRec)
        ui_->AddConsoleLine("[" + DateTimeToDEF_DateTimeFormat(Now()) + "] " + socket->ConnectionRec->Server.str() +
                            ":< " + line);
    return srQueued;
}

// Accumulates the bytes reported as sent. With a total of 1000, reports of 400 and 600 give a
// progress of 400 and then 1000. The progress handler runs just for streams, as a plain command
// leaves the state at jsSendCommand.
void TConnectionsManager::SendData(TConnectionData& socket, size_t bytes) {
    socket.SendDone += static_cast<int64_t>(bytes);
    if (socket.OnSendProgress && socket.TransferState == jsPutStream)
        socket.OnSendProgress(socket, socket.SendDone, socket.SendTotal);
    if (!socket.ConnectionRec) return;
    StatusText(socket);
    if (OnTransfer) OnTransfer(*socket.ConnectionRec, 1);
    if (MonitorActivity) ui_->RepaintNode(*socket.ConnectionRec);
}

void TConnectionsManager::DataSent(TConnectionData& socket) { StartTimerWhenIdle(&socket); }

// Voids the queued items and detaches the waiting answers of one connection, or of all connections
// when socket is null. Returns whether there was anything to drop. Nothing is removed from either
// container here.
bool TConnectionsManager::DropQueued(const TConnectionData* socket) {
    bool any = false;
    for (TCSBufferItem& item : queue_)
        if (item.Connection && (!socket || item.Connection == socket)) {
            any = true;
            // The first hit empties every item of that connection, so its later items have a null
            // Connection and are passed over by this loop.
            VoidRequests(*item.Connection);
        }
    for (auto& response : answers_)
        if (response->Connection && (!socket || response->Connection == socket)) {
            any = true;
            response->ClearConnection();
        }
    return any;
}

// Streams count as well as commands. Voided items do not, and a null socket matches nothing.
bool TConnectionsManager::HasQueuedCommands(const TConnectionData* socket) const {
    return std::any_of(queue_.begin(), queue_.end(),
                       [socket](const TCSBufferItem& item) { return item.Connection && item.Connection == socket; });
}

// Empties the items in place instead of erasing them, so this may run from a handler while
// TimerCSBufferTimer still holds a reference to the head. The stream's memory is released at once,
// since a voided item can stay queued for a while.
void TConnectionsManager::VoidRequests(const TConnectionData& socket) {
    for (TCSBufferItem& item : queue_) {
        if (item.Connection != &socket) continue;
        item.Connection = nullptr;
        item.Command.clear();
        item.Params.clear();
        item.Stream.clear();
        item.Stream.shrink_to_fit();
    }
}

}  // namespace kx
