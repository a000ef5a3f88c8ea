#pragma once
// The manager's hold on the server of its program folder: whether it runs
// (its pid file names a live KxSrv4, or its systemd unit is active),
// starting it detached, stopping it, installing its unit, and the two ways
// it starts with the system (the unit's start type, or an XDG autostart
// entry of the program).
#include <string>
#include <vector>

namespace kx::mngr {

// <program folder>/KxSrv4.
std::string ServerProgramPath();

bool IsServerRunning();

// Starts the program folder's server in a session of its own, without
// arguments, so that it outlives the manager. 0, or the errno of the failure.
int StartServerProgram();

// Starts the program (argv[0] a path) in a session of its own, detached
// from the manager. 0, or the errno of the failure.
int StartDetached(const std::vector<std::string>& argv);

// SIGTERM to the server of the pid file; else, when the unit is active,
// systemctl stop (EServiceError on failure). False when nothing ran.
bool StopServer();

// Runs "KxSrv4 /INSTALL /SILENT" and waits up to timeoutMs for its end;
// then true when the unit exists.
bool InstallServerService(int timeoutMs, int& errorCode);

// $XDG_CONFIG_HOME/autostart/KxServer4.desktop (~/.config when unset).
std::string AutostartFileName();
// Writes or removes the autostart entry that runs the server program.
void SetProgramAutostart(bool on);
bool ProgramAutostartExists();

}  // namespace kx::mngr
