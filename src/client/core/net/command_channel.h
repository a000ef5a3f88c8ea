#pragma once
// "OMS_command": the per-user local socket through which a later start of
// the client reaches the one that runs. It lies in the user's data folder, so
// instances with folders of their own never meet.
//
// One connection carries one request: "R" (restore from the tray) or "C", a
// 4-byte big-endian length and that many bytes of command text (at most
// 8192). The receiver answers one byte, "1" before it runs the request or
// "0" when it refuses it (closing, too long, unknown), and hangs up.
#include <QByteArray>
#include <QLocalServer>

#include <functional>
#include <string>

namespace kx {

inline constexpr size_t kHandOverMaxText = 8192;

// The request of a command text.
QByteArray CommandRequest(const std::string& text);

// Reads one request from the bytes as they arrive, in any pieces.
class TChannelRequestReader {
public:
    enum TState { NeedMore, Restore, Command, Refused };
    // Adds bytes; the state once a request is whole (kept from then on).
    TState Feed(const QByteArray& bytes);
    const std::string& Text() const { return text_; }

private:
    TState state_ = NeedMore;
    QByteArray buffer_;
    std::string text_;
};

class TCommandChannel : public QObject {
public:
    // The socket's path in the user's data folder.
    static std::string SocketPath();

    // --- The sender's side (blocking) ---
    // Whether a client listens.
    static bool FindRunningClient(const std::string& path = SocketPath());
    // Asks the running client to come back from the tray; true when it accepted.
    static bool SendRestore(const std::string& path = SocketPath());
    // True only when the running client accepted the text (answered 1); an
    // empty text or one above 8192 bytes is not sent.
    static bool HandOverCommand(const std::string& text, const std::string& path = SocketPath());

    // --- The receiver's side ---
    // True while requests are refused (the client is closing).
    std::function<bool()> Refusing;
    std::function<void()> OnRestore;
    std::function<void(const std::string& text)> OnCommand;
    // Starts listening; false when the socket cannot be made.
    bool Listen(const std::string& path = SocketPath());

private:
    void Serve(class QLocalSocket* socket);

    QLocalServer server_;
};

}  // namespace kx
