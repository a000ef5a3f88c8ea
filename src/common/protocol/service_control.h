#pragma once
// The server as a system service: systemd units stand in for the service
// control manager. The unit file <service>.service lives in the unit folder,
// /etc/systemd/system/ unless the environment variable KX_SYSTEMD_DIR names
// another (tests, staging). systemctl is asked only about units of the
// system folder; in any other folder a unit is just a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

class EServiceError : public EKxError {
public:
    using EKxError::EKxError;
};

inline constexpr std::string_view kServerServiceName = "KxServer4Service";
inline constexpr std::string_view kSystemUnitFolder = "/etc/systemd/system/";

// The unit that the server's package installs, with the manager's name
// (kServerServiceName) as its alias.
inline constexpr std::string_view kPackagedServiceName = "kartex4-server";

// The packaged unit's file, when the unit folder is the system's and the
// package's unit is installed: the service is then the package's, managed
// with systemctl, and no unit of ours is written or removed over it.
std::optional<std::string> PackagedServiceUnit();
// What the server says when asked to install or remove its service there.
std::string PackagedServiceText(const std::string& unitFile);

// What a unit runs.
struct TServiceUnit {
    std::string Description;
    std::string ExecPath;                 // the program, absolute
    std::vector<std::string> Arguments;   // after the program
    std::vector<std::string> Environment; // NAME=value lines for the service
    uint64_t OpenFilesLimit = 0;          // LimitNOFILE; 0: the system's default
};

// The unit folder with a trailing "/".
std::string ServiceUnitFolder();
// The unit folder is the system's own (KX_SYSTEMD_DIR not set).
bool IsSystemUnitFolder();
std::string ServiceUnitFileName(std::string_view service);
// The text of a unit file: runs the program in the foreground, stops it
// with SIGTERM, restarts it after a failure, wanted by multi-user.target.
std::string BuildServiceUnitText(const TServiceUnit& unit);

// Writes the unit file; in the system folder also reloads systemd and
// enables the unit. EServiceError on failure.
void InstallService(std::string_view service, const TServiceUnit& unit);
// Disables the unit (system folder), removes the file and reloads systemd.
// Nothing for a missing unit.
void UninstallService(std::string_view service);

// The unit file exists.
bool ServiceExists(std::string_view service);
// systemd reports the unit active (system folder only; false elsewhere).
bool IsServiceRunning(std::string_view service);
// systemd has no paused state.
inline bool IsServicePaused(std::string_view) { return false; }
// systemctl stop / start (the start waits until the unit is up or failed).
// EServiceError on failure; nothing outside the system folder.
void StopService(std::string_view service);
void StartServiceAndWait(std::string_view service);
// Nothing is ever paused: continuing is starting.
inline void ContinueService(std::string_view service) { StartServiceAndWait(service); }

// Start types: with the system (enabled) or only when asked (disabled).
inline constexpr int kServiceAutoStart = 2;
inline constexpr int kServiceDemandStart = 3;
// systemctl enable / disable. A unit outside the system folder is enabled
// by its file's path, which links it in. EServiceError on failure.
void SetServiceStartType(std::string_view service, int startType);

}  // namespace kx
