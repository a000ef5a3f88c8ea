#pragma once
// TConnectionData: the socket of one connection record, with the state of the
// one transfer that may be under way on it and the registries of everything
// that waits for its answers: requesters (objects, windows, frames) and
// plug-ins, each with a notification and a stream handler, keyed by
// requester id. The reply reader hands each answer to the handlers
// registered under the answer's requester id.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/net/line_socket.h"
#include "client/core/net/prc_response.h"
#include "client/core/net/response_handler.h"

namespace kx {

struct TConnectionRec;

enum TTransferState : uint8_t {
    jsNone = 0,
    jsCommand = 1,      // a received line is being parsed
    jsSendCommand = 2,  // a command was written; the server's next line is awaited
    jsPutStream = 3,    // a stream was written; likewise
    jsGetStream = 4,    // an announced stream is being received
};

// Requester flag: 1 = the requester reports failures of its commands itself.
inline constexpr uint8_t kRequesterReportsErrors = 1;

struct TRequesterEntry {
    TResponseHandler Handler;
    std::string RequesterId;
    uint8_t Flag = 0;
    std::string ClassName;  // for windows: class name ": " component name
};

struct TPluginHandlerEntry {
    void* Handler = nullptr;  // TPluginCommandProc or TPluginStreamProc
    void* UserData = nullptr;
    std::string RequesterId;
};

class TConnectionData : public TWSocketEx {
    Q_OBJECT

public:
    explicit TConnectionData(QObject* owner = nullptr);
    ~TConnectionData() override;

    std::vector<TRequesterEntry> Handlers;
    std::vector<TPluginHandlerEntry> PluginHandlers;
    std::vector<TRequesterEntry> StreamHandlers;
    std::vector<TPluginHandlerEntry> PluginStreamHandlers;

    bool DbVersionQuery = false;  // the login's database version query is pending
    // getDBList / checkVersions were sent in this connect cycle and their
    // answer (the next stream on this socket) has not come yet.
    bool AskedDBList = false;
    bool AskedVersions = false;
    TConnectionRec* ConnectionRec = nullptr;
    void* Node = nullptr;
    std::string ReceivedLine;     // the last received line, later its event
    std::string LastCommand;      // name of the last command written
    std::string LastCommandLine;  // the last line written, password masked
    std::string ReceiveStream;    // bytes of an announced stream
    int64_t ReceivedBytes = 0;
    int64_t AnnouncedBytes = 0;
    bool IsMfStream = false;
    std::string StreamRequesterId;
    std::string StreamName;
    uint8_t TransferState = jsNone;
    std::string LoginFailText;
    std::string AnswerRequesterId;
    std::string AnswerEvent;
    std::string AnswerParams;
    int64_t SendTotal = 0;
    int64_t SendDone = 0;
    std::function<void(TConnectionData&, int64_t done, int64_t total)> OnSendProgress;
    std::function<void(TConnectionData&, int64_t received, int64_t announced)> OnReceiveProgress;
    std::string LoginAnswer;

    // When the last command line was written (ticks), for the answer's elapsed time.
    uint32_t SendTicks = 0;
    // Lines and streams written since the socket was made.
    uint64_t WrittenCount = 0;
    // Set while the object is being destroyed.
    bool Destroying = false;
    // Called first thing in the destructor, so that queues drop what refers to it.
    std::function<void(TConnectionData&)> OnDestroying;

    // Line mode, stream emptied, no transfer; a record's LoginState becomes 0.
    void ResetReceiveState();
    // Starts receiving an announced stream ("size[ name]"); true when bytes
    // follow (size above 0), and the socket then leaves line mode.
    bool BeginDataBlock(std::string_view text, const std::string& requesterId);
    // Back to line mode, stream emptied, no transfer.
    void EndDataBlock();

    // --- Registry ---
    // "-n" for a non-zero fixed number; otherwise one above the largest
    // numeric id of every registry ("1" when none).
    std::string NewRequesterId(int fixedNumber = 0) const;
    std::string RegisterRequester(const std::string& className, uint8_t flag, TResponseHandler handler,
                                  TResponseHandler streamHandler, int fixedNumber = 0);
    std::string RegisterRequester(const std::string& className, TResponseHandler handler,
                                  TResponseHandler streamHandler) {
        return RegisterRequester(className, 0, handler, streamHandler);
    }
    void UnregisterRequester(const std::string& requesterId, TResponseHandler handler,
                             TResponseHandler streamHandler);
    std::string RegisterCommandAndStreamHandlers(TPluginCommandProc handler, void* handlerData,
                                                 TPluginStreamProc streamHandler, void* streamHandlerData);
    void UnregisterCommandAndStreamHandlers(const std::string& requesterId, TPluginCommandProc handler,
                                            void* handlerData, TPluginStreamProc streamHandler,
                                            void* streamHandlerData);
    // Flag of the first requester with that id; 1 when there is none.
    uint8_t GetRequesterFlag(const std::string& requesterId) const;

    // Calls each distinct handler procedure once: requester handlers whose id
    // matches (every one for an empty id), then plug-in handlers likewise.
    void DispatchCommandResponse(TPrcResponse& response, const std::string& requesterId);
    void DispatchStreamResponse(TPrcResponse& response, const std::string& requesterId);
};

// Not busy: nothing under way, not connecting, closing or reading. The
// writer writes nothing on a busy connection.
bool ConnectionBusy(const TConnectionData* socket);
bool IsConnected(const TConnectionData* socket);
// The Stop action: receive state and transfer texts cleared; LoginState 0
// unless logged in.
void ResetConnection(TConnectionRec& rec);

}  // namespace kx
