#pragma once
// One answer of the server as the reply reader hands it on: a line (event,
// parameter text, requester id) or a received stream. Requesters receive it
// through the handlers they registered on the connection's socket.
#include <string>

namespace kx {

class TConnectionData;

// Answer kinds (see the reply reader).
enum TAnswerKind : int {
    akNone = 0,           // nothing to hand on (a stream follows, a login failure, ...)
    akEvent = 1,          // an event alone, without parameter text
    akError = 3,          // an error event with a parameter text
    akEventParams = 4,    // any other event with a parameter text
    akLoggedIn = 10,      // the end of a login
    akDbVersion = 11,     // the answer to the database version query of a login
    akStream = 100,       // a received stream
    akDatabaseList = 101, // the stream that answers getDBList
};

struct TPrcResponse {
    // The socket it came from; nullptr once the answer was handled or voided.
    TConnectionData* Connection = nullptr;
    int Kind = akNone;
    std::string Event;
    std::string RequesterId;  // empty for answers without one
    std::string Params;
    bool IsMfStream = false;
    std::string StreamRequesterId;
    std::string StreamName;
    std::string Stream;  // the received bytes; owned by the response

    TPrcResponse() = default;
    TPrcResponse(TConnectionData* connection, std::string stream, std::string streamName,
                 std::string streamRequesterId, bool isMfStream, std::string params, std::string requesterId,
                 std::string event, int kind)
        : Connection(connection),
          Kind(kind),
          Event(std::move(event)),
          RequesterId(std::move(requesterId)),
          Params(std::move(params)),
          IsMfStream(isMfStream),
          StreamRequesterId(std::move(streamRequesterId)),
          StreamName(std::move(streamName)),
          Stream(std::move(stream)) {}

    // Every field and a copy of the stream.
    TPrcResponse CreateCopy() const { return *this; }
    void ClearConnection() { Connection = nullptr; }
};

}  // namespace kx
