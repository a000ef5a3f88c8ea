#pragma once
// The program KxSrv4: its main block (the switches INSTALL and UNINSTALL,
// the choice between program and service mode) and the host that reads the
// settings, starts the daemon and runs the main loop until SIGTERM or
// SIGINT stops it.
//
// Program mode shows a status window with a tray icon when the program that
// links this gives a window loop (TServerWindowLoop) and a desktop with a
// tray exists; otherwise, and always in service mode, the server runs
// headless with the io_context as its main loop.
// Service mode is a systemd service (common/service_control.h): INSTALL
// writes its unit and, with [Server] Service on, starts it; UNINSTALL stops
// and removes it. Exit codes: 0 after a clean stop or a successful
// (un)install, 1 when the server could not start or the switch failed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kx {

class TTcpDaemon;
class TServerCommands;

struct TServerSwitches {
    bool Install = false;
    bool Uninstall = false;
    bool Silent = false;
};

// Switches start with "-" or "/", case ignored; others are ignored.
TServerSwitches ParseServerSwitches(const std::vector<std::string>& args);

enum class TServerMode { Application, Service };

// The main loop of program mode with a window: the status window and its
// tray icon drive the daemon's io_context from their own event loop.
class TServerWindowLoop {
public:
    virtual ~TServerWindowLoop() = default;
    // The daemon is made and about to start listening.
    virtual void Attach(TTcpDaemon& daemon, TServerCommands& commands) = 0;
    // The daemon is about to be freed (on every path after Attach).
    virtual void Detach() = 0;
    // Runs while the daemon listens; returns once the window is closed,
    // which has stopped the daemon.
    virtual void Run() = 0;
    // Closes the window as its "Close" does (SIGINT, SIGTERM).
    virtual void Close() = 0;
};
// Makes the window loop, or nullptr when there is no desktop with a tray.
using TServerWindowFactory = std::function<std::unique_ptr<TServerWindowLoop>()>;

// Runs the server in the foreground until it is stopped; headless without
// a window loop.
int RunServer(TServerMode mode, TServerWindowLoop* window = nullptr);
// The main block. makeWindow is asked in program mode only.
int RunServerProgram(int argc, char** argv, const TServerWindowFactory& makeWindow = {});

// Writes [BootFailed] Error=<message, line breaks as blanks> into the
// server log file (the log folder is created), replacing an earlier record;
// the log's lines stay. Errors are ignored.
void WriteBootFailed(const std::string& logFileName, const std::string& message);

}  // namespace kx
