/*
 * Sends server commands one at a time over the client's active connection and gives the reply to
 * the callback. SendCommand queues a command and SendNext hands the front one to the client;
 * OnCommandReply or OnStreamReply takes it off the queue and posts its handler to the event loop,
 * and that posted step sends the next command or unregisters. inFlight_ holds the line from the
 * sending until the posted step runs, so a command queued meanwhile waits.
 */
#include "plugins/support/server_commander.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QObject>

#include "plugins/support/app_main_request.h"
#include "plugins/support/host_entries.h"

namespace kx {

TServerCommander& ServerCommander() {
    static TServerCommander commander;
    return commander;
}

TServerCommander::~TServerCommander() {
    // Expiring alive_ first turns posted reply handlers into no-ops, and deleting replies_ drops
    // the ones still waiting in the event loop. Disconnect comes last so that the client keeps no
    // pointer to this object.
    alive_.reset();
    replies_.reset();
    queue_.clear();  // no callback runs into a library that is going away
    Disconnect();
}

std::string TServerCommander::GetConnectionID() {
    if (HostAddressValue(connectionId_) != 0) return connectionId_;
    std::string text;
    if (CallAppMainRequest(0, text) != 0) {
        connectionId_.clear();
        return connectionId_;
    }
    const std::vector<std::string> lines = SplitHostLines(text);
    connectionId_ = HostLineValue(lines, "TCP_Connection");
    TConnectionData* socket = nullptr;
    ReadHostAddress(lines, "TCP_Socket", socket, true);
    // Disconnect unregisters on socket_, so it has to run while that still holds the old socket.
    if (socket != socket_) Disconnect();
    socket_ = socket;
    return connectionId_;
}

// socket_ and the registration stay, so that GetConnectionID can compare the old socket with the
// new one.
void TServerCommander::ResetConnection() { connectionId_.clear(); }

void TServerCommander::ConnectionGone(TConnectionData* socket) {
    ResetConnection();
    if (!socket || socket != socket_) return;
    // Unregistering needs socket_, and the callbacks run by FailAll may send again, so they come
    // after the old connection is forgotten.
    Disconnect();
    socket_ = nullptr;
    FailAll();
}

void TServerCommander::ConnectionChanged(bool unregister, int64_t socket) {
    if (unregister) ConnectionGone(reinterpret_cast<TConnectionData*>(socket));
    else ResetConnection();
}

bool TServerCommander::Connect() {
    // Asked even when registered: GetConnectionID may find a new socket and drop the registration,
    // which then has to be made again below.
    if (HostAddressValue(GetConnectionID()) == 0 || !socket_) {
        if (OnNoConnection) OnNoConnection(*this);
        return false;
    }
    if (registered_) return true;
    const THostEntries& host = HostEntries();
    if (!host.TCP_RegisterProcessCommandAndStream || !host.TCP_SendCommand) return false;
    // The client fills in the id while registering; one left empty means that the registration
    // failed.
    requesterId_.clear();
    host.TCP_RegisterProcessCommandAndStream(requesterId_, socket_, &OnCommandReply, this, &OnStreamReply, this);
    registered_ = !requesterId_.empty();
    return registered_;
}

void TServerCommander::DropCommands(const void* userData) {
    // ExecCommand queues with null user data, so its commands cannot be dropped here.
    if (!userData) return;
    for (const std::weak_ptr<TTCPCommand>& answered : answered_)
        if (std::shared_ptr<TTCPCommand> command = answered.lock(); command && command->UserData == userData)
            command->Callback = nullptr;
    // A reply is matched to the front of the queue, so a command already sent has to stay there.
    // With A sent and B waiting, both of this owner, A loses its callback and B is erased; erasing
    // A would give its reply to the next command.
    for (auto it = queue_.begin(); it != queue_.end();) {
        if ((*it)->UserData != userData) {
            ++it;
        } else if (inFlight_ && it == queue_.begin()) {
            (*it)->Callback = nullptr;
            ++it;
        } else {
            it = queue_.erase(it);
        }
    }
}

void TServerCommander::Disconnect() {
    if (!registered_) return;
    registered_ = false;
    if (const TUnregisterEntry unregister = HostEntries().TCP_UnregisterProcessCommandAndStream)
        unregister(socket_, &OnCommandReply, this, &OnStreamReply, this, requesterId_);
    requesterId_.clear();
    inFlight_ = false;
}

bool TServerCommander::SendCommand(const std::string& name, const std::string& params, void* userData,
                                   const std::string& stream, std::function<void(TTCPCommand&)> callback) {
    auto command = std::make_unique<TTCPCommand>();
    command->Name = name;
    command->Params = params;
    command->Stream = stream;
    command->UserData = userData;
    command->Callback = std::move(callback);
    // The callback runs here, before the return. A true result says only that the command was
    // queued: SendNext may still fail it.
    if (name.empty() || !Connect()) {
        command->ReplyName = "commandFail";
        Complete(std::move(command));
        return false;
    }
    queue_.push_back(std::move(command));
    SendNext();
    return true;
}

void TServerCommander::SendNext() {
    if (inFlight_ || queue_.empty()) return;
    if (!Connect()) {
        FailAll();
        return;
    }
    const TTCPCommand& next = *queue_.front();
    const THostEntries& host = HostEntries();
    // Set before the call, because a reply that arrives during it would otherwise be ignored.
    inFlight_ = true;
    if (!next.Stream.empty() && host.TCP_SendStream)
        host.TCP_SendStream(socket_, next.Stream, next.Name, next.Params, requesterId_, 0);
    else
        host.TCP_SendCommand(socket_, next.Name, next.Params, requesterId_);
}

// Owns the command, which is gone after the call: a callback has to copy what it wants to keep.
void TServerCommander::Complete(std::unique_ptr<TTCPCommand> command) {
    if (command->Callback) command->Callback(*command);
}

void TServerCommander::FailAll() {
    while (!queue_.empty()) {
        std::unique_ptr<TTCPCommand> command = std::move(queue_.front());
        queue_.pop_front();
        command->ReplyName = "commandFail";
        Complete(std::move(command));
    }
}

void TServerCommander::OnCommandReply(void* self, const std::string& event, const std::string& params) {
    auto* commander = static_cast<TServerCommander*>(self);
    if (!commander->inFlight_ || commander->queue_.empty()) return;
    std::shared_ptr<TTCPCommand> command(std::move(commander->queue_.front()));
    commander->queue_.pop_front();
    std::erase_if(commander->answered_, [](const std::weak_ptr<TTCPCommand>& c) { return c.expired(); });
    commander->answered_.push_back(command);
    command->ReplyName = event;
    command->ReplyText = params;
    // The handler runs after the connection has finished reading this reply,
    // so that it may wait for a command of its own (ExecCommand); the next
    // command stays queued until then.
    std::weak_ptr<int> alive = commander->alive_;
    if (!commander->replies_) commander->replies_ = std::make_unique<QObject>();
    QMetaObject::invokeMethod(
        commander->replies_.get(),
        [commander, command, alive] {
            if (alive.expired()) return;
            // Freed before the callback, so that a SendCommand inside it can go out at once.
            commander->inFlight_ = false;
            if (command->Callback) command->Callback(*command);
            if (alive.expired() || commander->inFlight_) return;  // the handler sent the next command itself
            if (commander->queue_.empty()) commander->Disconnect();
            else commander->SendNext();
        },
        Qt::QueuedConnection);
}

void TServerCommander::OnStreamReply(void* self, const std::string& name, const std::string& stream, bool) {
    auto* commander = static_cast<TServerCommander*>(self);
    if (!commander->inFlight_ || commander->queue_.empty()) return;
    TTCPCommand& command = *commander->queue_.front();
    // Stored first, since OnCommandReply takes the command off the queue.
    command.ReplyStream = stream;
    // A data reply that announces no command name answers the command itself.
    OnCommandReply(self, name.empty() ? command.Name : name, "");
}

bool TServerCommander::ExecCommand(const std::string& name, const std::string& params, const std::string& stream,
                                   TTCPCommand& reply) {
    bool done = false;
    QEventLoop loop;
    const bool sent = SendCommand(name, params, nullptr, stream, [&](TTCPCommand& answer) {
        reply.Name = answer.Name;
        reply.Params = answer.Params;
        reply.ReplyName = answer.ReplyName;
        reply.ReplyText = answer.ReplyText;
        reply.ReplyStream = answer.ReplyStream;
        done = true;
        loop.quit();
    });
    // A command that fails inside SendCommand has answered before the loop starts; quit() does
    // nothing to a loop not yet running, so exec() would then wait forever.
    if (!done) loop.exec();
    return sent && reply.ReplyName != "commandFail";
}

}  // namespace kx
