#pragma once
// The command channel of a plug-in library: server commands go through the
// client's entry points one at a time, on the connection the client names
// as active (request type 0). While commands are queued the channel has
// its reply handlers registered on that connection; when the queue runs
// empty, and before the library goes away, it unregisters them.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QObject>

namespace kx {

class TConnectionData;

// One queued command, and after its reply the reply.
struct TTCPCommand {
    std::string Name;
    std::string Params;
    std::string Stream;  // sent as the command's stream when not empty
    void* UserData = nullptr;
    std::function<void(TTCPCommand&)> Callback;
    std::string ReplyName;
    std::string ReplyText;
    std::string ReplyStream;
};

class TServerCommander {
public:
    TServerCommander() = default;
    ~TServerCommander();
    TServerCommander(const TServerCommander&) = delete;
    TServerCommander& operator=(const TServerCommander&) = delete;

    // Queues the command; false (after the callback got "commandFail") when
    // name is empty or there is no connection.
    bool SendCommand(const std::string& name, const std::string& params, void* userData, const std::string& stream,
                     std::function<void(TTCPCommand&)> callback);
    // Sends the command and waits for its reply in a nested event loop;
    // reply holds it ("commandFail" when it could not be sent).
    bool ExecCommand(const std::string& name, const std::string& params, const std::string& stream,
                     TTCPCommand& reply);

    // The active connection's TCP_Connection, asked from the client while
    // none is cached; empty when the request fails.
    std::string GetConnectionID();
    void ResetConnection();
    // The client releases the connection of socket: the channel's handlers
    // on it are unregistered while the socket still exists, and what was
    // queued fails.
    void ConnectionGone(TConnectionData* socket);
    // What a plug-in's SetupConnection does: the connection id is asked
    // anew at the next use; a released socket is ConnectionGone.
    void ConnectionChanged(bool unregister, int64_t socket);
    // Forgets the commands queued with userData: those not sent are dropped,
    // the one in flight gets no callback (its reply still clears the line).
    void DropCommands(const void* userData);
    // Unregisters the reply handlers (nothing in flight survives it).
    void Disconnect();

    bool Registered() const { return registered_; }

    // The client reports no active connection.
    std::function<void(TServerCommander&)> OnNoConnection;

private:
    bool Connect();
    void SendNext();
    void Complete(std::unique_ptr<TTCPCommand> command);
    void FailAll();
    static void OnCommandReply(void* self, const std::string& event, const std::string& params);
    static void OnStreamReply(void* self, const std::string& name, const std::string& stream, bool isMf);

    std::deque<std::unique_ptr<TTCPCommand>> queue_;
    // Answered commands whose handlers wait for their turn in the event loop:
    // their senders may go in the meantime (DropCommands).
    std::vector<std::weak_ptr<TTCPCommand>> answered_;
    bool inFlight_ = false;
    std::string connectionId_;
    TConnectionData* socket_ = nullptr;
    std::string requesterId_;
    bool registered_ = false;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // queued replies check it
    // Receives the queued reply handling: when the commander goes (the
    // library unloads), what is still queued goes with it, not later into
    // code that is no longer there.
    std::unique_ptr<QObject> replies_;
};

// The library's one channel.
TServerCommander& ServerCommander();

}  // namespace kx
