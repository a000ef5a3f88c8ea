#pragma once
// A scripted peer of the line protocol on a free loopback port: it accepts
// one client at a time, records every byte the client sends and sends what
// the test tells it to. For what the real server cannot be made to send
// (odd answers, broken streams) and for checking the client's exact bytes.
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kx::test {

class ScriptedPeer {
public:
    // Listens on 127.0.0.1 on a free port; "connected <banner>" is sent to
    // every client that connects when a banner is given.
    explicit ScriptedPeer(std::string banner = {});
    ~ScriptedPeer();
    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    quint16 Port() const;
    std::string PortText() const { return std::to_string(Port()); }

    bool WaitForClient(int timeoutMs = 15000);
    bool HasClient() const;
    // Every client so far that connected.
    int ClientCount() const { return clients_; }
    // True once the current client has gone.
    bool ClientGone() const { return clientGone_; }
    bool WaitForClientGone(int timeoutMs = 15000);

    // All bytes the current client sent.
    const std::string& Received() const { return received_; }
    // The next line (without CR LF) that was not taken yet; waits for it.
    std::optional<std::string> NextLine(int timeoutMs = 15000);
    // The next n bytes that were not taken yet; waits for them.
    std::optional<std::string> NextBytes(size_t n, int timeoutMs = 15000);
    // Bytes received and not taken yet.
    size_t Pending() const { return received_.size() - taken_; }

    void Send(std::string_view bytes);
    void SendLine(std::string_view line) { Send(std::string(line) + "\r\n"); }
    // Closes the current client's connection.
    void CloseClient();

private:
    void Accept();

    std::string banner_;
    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    std::string received_;
    size_t taken_ = 0;
    int clients_ = 0;
    bool clientGone_ = false;
};

}  // namespace kx::test
