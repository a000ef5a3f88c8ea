#pragma once
// A connection record whose sends are recorded and whose answers are handed
// to the requesters as the reply reader would, without a socket peer.
#include <string>
#include <vector>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "support/qt/qt_wait.h"

namespace kx::test {

struct TSentCommand {
    std::string Id, Command, Params;
};

class RequesterHarness {
public:
    explicit RequesterHarness(uint8_t dbMajor = 4) {
        QtApp();
        rec.Server = "srv";
        rec.Alias = "demo";
        rec.DbVersion = {dbMajor, 0, 0, 0};
        InitConnectionRec(
            rec, nullptr,
            [this](TConnectionData*, const std::string& c, const std::string& p, const std::string& id) {
                sent.push_back({id, c, p});
                return static_cast<int>(srQueued);
            },
            [](TConnectionData*, std::string_view, const std::string&, const std::string&, const std::string&,
               int) { return static_cast<int>(srRefused); });
    }
    ~RequesterHarness() { FreeConnectionRec(rec); }

    // A text reply (commandFail, ...) to the last command.
    void AnswerText(const std::string& event, const std::string& params) {
        TPrcResponse r;
        r.Event = event;
        r.Params = params;
        r.RequesterId = sent.back().Id;
        rec.Socket->DispatchCommandResponse(r, r.RequesterId);
    }
    // A data answer to the last command.
    void AnswerStream(const std::string& bytes) {
        TPrcResponse r;
        r.Event = "stream";
        r.StreamRequesterId = sent.back().Id;
        r.Stream = bytes;
        rec.Socket->DispatchStreamResponse(r, r.StreamRequesterId);
    }
    const TSentCommand& Last() const { return sent.back(); }

    TConnectionRec rec;
    std::vector<TSentCommand> sent;
};

}  // namespace kx::test
