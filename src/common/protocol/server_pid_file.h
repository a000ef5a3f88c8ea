#pragma once
// KxSrv4.pid in the server's runtime folder (the program folder of a build,
// /run/kartex4 installed): the server keeps its process id there while it
// listens, so that the server manager can tell whether the server of this
// folder runs and stop just that one.
#include <optional>
#include <string>

namespace kx {

inline constexpr const char* kServerPidName = "KxSrv4.pid";
inline constexpr const char* kServerProgramName = "KxSrv4";

// The runtime folder's KxSrv4.pid.
std::string ServerPidFileName();
// Writes this process's id (for the owner only); false when it cannot.
bool WriteServerPidFile();
// Removes the file when it still holds this process's id.
void RemoveServerPidFile();
// The id in the file, when the file holds a number.
std::optional<int> ReadServerPid();
// The process exists, has not ended and runs a program named KxSrv4.
bool IsServerProcess(int pid);
// The running server of this program folder, by its pid file.
std::optional<int> RunningServerPid();

}  // namespace kx
