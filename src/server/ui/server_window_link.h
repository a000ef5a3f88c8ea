#pragma once
// What KxSrv4 and its status window say to each other. The window lives in
// a library of its own (libKxSrv4Window.so, with the client's packages) that
// the server loads only where a desktop exists, so the server links no GUI;
// this header is plain C++ for both sides.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/text/param_list.h"

namespace kx {

class TLanguageManager;

// What the connection pool is doing at one moment.
struct TPoolFigures {
    int Connecting = 0;  // requests waiting for a database connection
    int Connected = 0;   // pooled connections
    int Request = 0;     // queued requests
    int Running = 0;     // requests being executed
    int Result = 0;      // finished results waiting to be sent
};

// The server as its window sees it.
struct TServerWindowLink {
    StringList Options;  // "Section.Key=value" lines, passwords masked
    std::string ServerVersion;
    std::string DriverVersions;
    // The server's language, which the window's texts follow; nullptr: the
    // language of the window's own code.
    TLanguageManager* Language = nullptr;
    std::function<TPoolFigures()> ReadPoolFigures;
    // Stops the daemon (the window has closed).
    std::function<void()> StopServer;
    // Runs one ready handler of the server's main loop; 0 when none was
    // ready. The server keeps the loop from running out of work meanwhile.
    std::function<std::size_t()> PollOne;
};

// The window as the server drives it.
class TServerWindowView {
public:
    virtual ~TServerWindowView() = default;
    // A client connected (+1) or disconnected (-1).
    virtual void ChangeClientCount(int delta) = 0;
    // Shows the window and serves the server's main loop from the window's
    // event loop; returns once the window is closed, which has stopped the
    // daemon.
    virtual void Run() = 0;
    // Closes the window as its "Close" does.
    virtual void Close() = 0;
};

// A desktop with a system tray on which the window can be shown.
class TServerDesktop {
public:
    virtual ~TServerDesktop() = default;
    virtual std::unique_ptr<TServerWindowView> MakeWindow(const TServerWindowLink& link) = 0;
};

// Raised whenever the records above change: a window library of another
// build is then not used.
constexpr int32_t kServerWindowAbi = 1;

}  // namespace kx

// The window library's entry points (looked up with dlsym). Neither raises.
extern "C" {
// The desktop of the environment (DISPLAY or WAYLAND_DISPLAY reachable, a
// tray running); nullptr when there is none or abi is not this library's.
kx::TServerDesktop* KxSrvOpenDesktop(int32_t abi);
}
