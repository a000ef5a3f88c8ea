#pragma once
// Starting the client with the user's desktop session: a freedesktop
// autostart entry of the user ("<config>/autostart/Kartex4.desktop").
#include <string>

namespace kx {

std::string AutostartEntryFile();
// True when the entry exists and starts exactly this program.
bool IsStartedWithSession(const std::string& programFile);
// Writes the entry for the program, or deletes it; false on failure.
bool SetStartedWithSession(const std::string& programFile, bool start);
// The program quoted for an Exec line.
std::string DesktopExecQuoted(const std::string& programFile);

}  // namespace kx
