#pragma once
// A script's synchronous server command: sent on one connection through a
// one-shot request, answered in place while the message loop keeps running.
#include <functional>
#include <string>

namespace kx {

struct TConnectionRec;
class TTmpConnectionRequest;

// What a caller adds to the wait: the requester flag (1: the answer is not
// logged), the store of a bare stream answer (the temporary folder when
// unset; gives the file name or empty; isReport for a web archive), and a
// watcher told of the request while it waits and of nullptr when it ends.
struct TScriptRequestOptions {
    uint8_t RequesterFlag = 0;
    std::function<std::string(const std::string& stream, bool isReport)> StoreStream;
    // A bare stream answer as its bytes (a select's rows), not stored.
    bool RawStreams = false;
    std::function<void(TTmpConnectionRequest*)> Waiting;
};

// Sends command with params (and data, when not empty) and waits for the
// answer. True with command, params and data replaced by the answer's name,
// text and data (a stream answer without its own command is stored in the
// temporary folder and data names the file). False without a connection,
// when the connection is not connected or drops while waiting, when stop
// answers true (the program is closing), or when the request fails (params
// then holds the error text).
bool ScriptServerRequest(TConnectionRec* connection, std::string& command, std::string& params, std::string& data,
                         const std::function<bool()>& stop, const TScriptRequestOptions& options = {});

// Where a bare stream answer is kept: a new file of the folder named "Tmp…"
// with the extension (".mht" for a web archive). Empty when it cannot be written.
std::string StoreScriptAnswerStream(const std::string& folder, const std::string& bytes, const std::string& extension);

}  // namespace kx
