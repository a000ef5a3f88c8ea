#pragma once
// Whether active content of local pages (scripts, plug-ins, script access to
// the clipboard) may run in our browsers. A per-user setting kept in our own
// registry store under the browser's zone keys; it is applied to the
// program's browser profile only and never reaches other programs.
#include <string>

class QWebEngineProfile;

namespace kx {

// The name the client's own lockdown value is stored under.
inline constexpr const char* kBrowserProgramName = "Kartex4";

// Whether the engine can show a print preview: always, as every engine this
// program runs on is recent enough.
bool IsIE5OrLater();

// Reads the lockdown value (the program's, else "iexplore.exe"), then the
// zone's "1200", "1400" and "1407" values (current user first, then the
// machine); true only when all allow. False on any error.
bool IsLocalActiveContentAllowed(const std::string& programFileName);

// Writes the per-user values (the lockdown key only where it exists) and
// applies the result to our profile; false when a write fails.
bool SetLocalActiveContentAllowed(const std::string& programFileName, bool allow);

// The stored setting of the client applied to a profile.
void ApplyLocalActiveContent(QWebEngineProfile* profile, bool allowed);
void ApplyStoredActiveContent(QWebEngineProfile* profile);

}  // namespace kx
