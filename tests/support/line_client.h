#pragma once
// A blocking TCP client of the line protocol for tests: sends bytes, reads
// CR LF lines and exact byte counts, each read bounded by a deadline (no
// sleeps: it waits on the socket).
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kx::test {

class TLineClient {
public:
    static constexpr std::chrono::milliseconds kDefaultWait{10000};

    TLineClient() = default;
    ~TLineClient();
    TLineClient(const TLineClient&) = delete;
    TLineClient& operator=(const TLineClient&) = delete;

    // Connects to 127.0.0.1:port; false when nobody listens. A receive
    // buffer size above 0 keeps the socket's buffer that small (a client
    // that reads nothing then holds little of what is sent to it).
    bool Connect(uint16_t port, int receiveBuffer = 0);
    bool Connected() const { return fd_ >= 0; }
    // The socket, for callers that poll it themselves (writers that must
    // not block on a peer that stops reading).
    int Fd() const { return fd_; }
    void Close();

    // Sends the bytes as they are (one write, so one packet where it fits).
    bool Send(std::string_view bytes);
    // Sends the text and CR LF.
    bool SendLine(std::string_view line) { return Send(std::string(line) + "\r\n"); }

    // The next line without its CR LF; nothing when the deadline passes or
    // the connection ends first.
    std::optional<std::string> ReadLine(std::chrono::milliseconds wait = kDefaultWait);
    // Exactly count bytes, or nothing.
    std::optional<std::string> ReadBytes(size_t count, std::chrono::milliseconds wait = kDefaultWait);
    // True when the server closes the connection (no more bytes) within the
    // wait; bytes that still arrive are dropped.
    bool WaitForClose(std::chrono::milliseconds wait = kDefaultWait);

private:
    // Appends what arrives to buffer_; false on end of stream, error or deadline.
    bool Fill(std::chrono::steady_clock::time_point deadline);

    int fd_ = -1;
    std::string buffer_;
    bool ended_ = false;
};

}  // namespace kx::test
