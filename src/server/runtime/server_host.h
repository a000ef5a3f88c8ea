#pragma once
// The program KxSrv4: its main block (the switches INSTALL and UNINSTALL,
// the choice between program and service mode) and the host that reads the
// settings, starts the daemon and runs the main loop until SIGTERM or
// SIGINT stops it.
//
// Both modes run headless here: no tray icon and no status window.
// Service mode is a systemd service (common/service_control.h): INSTALL
// writes its unit and, with [Server] Service on, starts it; UNINSTALL stops
// and removes it. Exit codes: 0 after a clean stop or a successful
// (un)install, 1 when the server could not start or the switch failed.
#include <string>
#include <vector>

namespace kx {

struct TServerSwitches {
    bool Install = false;
    bool Uninstall = false;
    bool Silent = false;
};

// Switches start with "-" or "/", case ignored; others are ignored.
TServerSwitches ParseServerSwitches(const std::vector<std::string>& args);

enum class TServerMode { Application, Service };

// Runs the server in the foreground until it is stopped.
int RunServer(TServerMode mode);
// The main block.
int RunServerProgram(int argc, char** argv);

// Writes [BootFailed] Error=<message, line breaks as blanks> into the
// server log file (the log folder is created), replacing an earlier record;
// the log's lines stay. Errors are ignored.
void WriteBootFailed(const std::string& logFileName, const std::string& message);

}  // namespace kx
