#pragma once
// One-shot requests: one command (or one command with data) sent on a
// database connection, the first answer kept, the caller waiting in place
// (scripts and plug-ins that send a command and wait). A light requester
// outside the TBaseDataCMM tree: it registers its own two handlers on the
// connection's socket. Every live request is in TmpRequestsList, so that the
// main window can release waiting requests when a connection closes.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/net/prc_response.h"

namespace kx {

struct TConnectionRec;

class TTmpConnectionRequest {
public:
    // Turns a bare data stream into a text (a saved file's name, ...).
    using TConvertStream =
        std::function<void(TTmpConnectionRequest& request, const std::string& stream, std::string& text, bool isInline)>;

    TTmpConnectionRequest(TConnectionRec* connection, uint8_t handlerFlag);
    ~TTmpConnectionRequest();
    TTmpConnectionRequest(const TTmpConnectionRequest&) = delete;
    TTmpConnectionRequest& operator=(const TTmpConnectionRequest&) = delete;

    void SetConnection(TConnectionRec* connection);
    // The send callback's result (see the request queue); Busy until an answer.
    int SendRequest(const std::string& command, const std::string& params, std::string_view data = {});
    // Runs the event loop until the answer came, the connection let the
    // request go or timeoutMs passed; true when answered.
    bool WaitForAnswer(int timeoutMs);
    // The connection closed: a waiting caller returns unanswered.
    void Release() { Busy = false; }

    TConnectionRec* Connection() const { return connection_; }
    const std::string& RequesterId() const { return requesterId_; }

    uint8_t HandlerFlag = 0;
    bool Busy = false;
    bool Answered = false;
    std::string AnswerName;
    std::string AnswerParams;
    std::string AnswerData;
    TConvertStream OnConvertStream;

private:
    void OnCommand(TPrcResponse& response);
    void OnStream(TPrcResponse& response);
    void Unregister();

    TConnectionRec* connection_ = nullptr;
    std::string requesterId_;
};

// The live one-shot requests, in creation order (not owned).
std::vector<TTmpConnectionRequest*>& TmpRequestsList();
// Releases every waiting request of that connection (it closed).
void ReleaseTmpRequests(const TConnectionRec* connection);

}  // namespace kx
