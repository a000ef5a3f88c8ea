/*
 * Sends one request on a connection and lets the caller wait in place for its answer.
 * SetConnection registers the two handlers on the socket, SendRequest raises Busy and clears the
 * old answer, and WaitForAnswer runs events until Busy falls. OnCommand and OnStream fill the
 * answer fields and set Answered, while Release lowers Busy alone, which is how a waiting caller
 * learns that no answer came. The connection must still exist when the request is moved to another
 * one or destroyed, because unregistering goes through its socket.
 */
#include "client/core/connections/tmp_connection_request.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "common/text/text_case.h"
#include "client/core/net/event_wait.h"

namespace kx {

namespace {
constexpr const char* kClassName = "TTmpConnectionRequest";
}

std::vector<TTmpConnectionRequest*>& TmpRequestsList() {
    static std::vector<TTmpConnectionRequest*> list;
    return list;
}

// Release changes just a flag, so the list stays as it is during the loop.
void ReleaseTmpRequests(const TConnectionRec* connection) {
    for (TTmpConnectionRequest* r : TmpRequestsList())
        if (r->Connection() == connection) r->Release();
}

TTmpConnectionRequest::TTmpConnectionRequest(TConnectionRec* connection, uint8_t handlerFlag)
    : HandlerFlag(handlerFlag) {
    SetConnection(connection);
    TmpRequestsList().push_back(this);
}

// Unregisters first, since the socket's handlers point to this object.
TTmpConnectionRequest::~TTmpConnectionRequest() {
    SetConnection(nullptr);
    std::erase(TmpRequestsList(), this);
}

void TTmpConnectionRequest::Unregister() {
    if (connection_ && connection_->Socket && !requesterId_.empty())
        connection_->Socket->UnregisterRequester(requesterId_, MakeHandler<&TTmpConnectionRequest::OnCommand>(this),
                                                 MakeHandler<&TTmpConnectionRequest::OnStream>(this));
}

// Moving to another connection ends a pending wait as unanswered. Unregister has to run while
// connection_ and requesterId_ still hold the old values.
void TTmpConnectionRequest::SetConnection(TConnectionRec* connection) {
    if (connection == connection_) return;
    if (Busy) {
        Busy = false;
        Answered = false;
    }
    Unregister();
    connection_ = connection;
    requesterId_.clear();
    if (connection_ && connection_->Socket)
        requesterId_ = connection_->Socket->RegisterRequester(
            kClassName, HandlerFlag, MakeHandler<&TTmpConnectionRequest::OnCommand>(this),
            MakeHandler<&TTmpConnectionRequest::OnStream>(this));
}

// Non-empty data goes out as a stream, otherwise a plain command is sent. Without a connection or
// the matching callback the result is -1 and Busy is lowered, so a following wait returns at once.
int TTmpConnectionRequest::SendRequest(const std::string& command, const std::string& params, std::string_view data) {
    Busy = true;
    Answered = false;
    AnswerName.clear();
    AnswerParams.clear();
    AnswerData.clear();
    if (!connection_) {
        Busy = false;
        return -1;
    }
    TConnectionData* socket = connection_->Socket.get();
    if (!data.empty()) {
        if (!connection_->OnSendStream) return Busy = false, -1;
        return connection_->OnSendStream(socket, data, command, params, requesterId_, 0);
    }
    if (!connection_->OnSendCommand) return Busy = false, -1;
    return connection_->OnSendCommand(socket, command, params, requesterId_);
}

// The answer arrives through handlers run by the event loop in here, so other events are handled
// during the wait too. A timeout of 0 returns without waiting, and -1 sets no time limit.
bool TTmpConnectionRequest::WaitForAnswer(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (Busy && !deadline.hasExpired() && !QCoreApplication::closingDown())
        WaitForEvents(10);
    return Answered;
}

void TTmpConnectionRequest::OnCommand(TPrcResponse& response) {
    AnswerName = response.Event;
    AnswerParams = response.Params;
    Answered = true;
    Busy = false;
}

void TTmpConnectionRequest::OnStream(TPrcResponse& response) {
    const std::string& commandText = response.StreamName;
    // A named stream carries its command text: "getItem 12 abc" gives the name "getItem" and the
    // parameters "12 abc". Without a blank the whole text is the name.
    if (!commandText.empty()) {
        const size_t blank = commandText.find(' ');
        AnswerName = commandText.substr(0, blank);
        AnswerParams = blank == std::string::npos ? std::string() : commandText.substr(blank + 1);
        AnswerData = response.Stream;
    } else if (OnConvertStream) {
        // A nameless stream sets no AnswerName, so the name compared here is one that was already
        // present, such as from an earlier OnCommand.
        const bool isInline =
            SameTextAscii(AnswerName, "inlineReportAsMHT") || SameTextAscii(AnswerName, "inlineObjectsSheet");
        std::string text;
        OnConvertStream(*this, response.Stream, text, isInline);
        AnswerData = std::move(text);
    } else {
        AnswerData = response.Stream;
    }
    Answered = true;
    Busy = false;
}

}  // namespace kx
