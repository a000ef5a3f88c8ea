#pragma once
// Reading what a client session writes to a scripted peer, and answering it.
#include <gtest/gtest.h>

#include <string>

#include "support/qt/scripted_peer.h"

namespace kx::test {

struct TSentRequest {
    std::string Id, Command, Params, Stream;
};

// The next command line (stream false) or stream announcement with its bytes
// (stream true) that the client wrote.
inline TSentRequest NextRequest(ScriptedPeer& peer, bool stream = false) {
    TSentRequest r;
    const auto line = peer.NextLine();
    EXPECT_TRUE(line) << "the client wrote nothing";
    if (!line) return r;
    std::string rest = *line;
    const auto take = [&rest] {
        const size_t blank = rest.find(' ');
        std::string word = rest.substr(0, blank);
        rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
        return word;
    };
    r.Id = take();
    r.Command = take();
    if (stream) {
        const size_t size = std::stoul(take());
        r.Stream = peer.NextBytes(size).value_or("");
    }
    r.Params = rest;
    return r;
}

// A data answer: the stream announcement with its name, then the bytes.
inline void SendStreamAnswer(ScriptedPeer& peer, const std::string& id, const std::string& name,
                             const std::string& bytes) {
    peer.Send(id + " stream " + std::to_string(bytes.size()) + " " + name + "\r\n" + bytes);
}

}  // namespace kx::test
