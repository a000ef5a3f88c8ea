#pragma once
// Installers of newer server versions that the server's update checker
// downloaded (DATA/downloads.xml, Updates/Server/ of the all-users folder),
// and starting one, only when its publisher's signature checks.
#include <string>
#include <vector>

namespace kx::mngr {

struct TServerUpdate {
    int ProductId = 0;
    std::string Version;
    std::string FileName;  // in the installers' folder
};

// Server updates (products 371 and 374) whose installer exists and whose
// version is above serverVersion, product 374 first, then newest first.
std::vector<TServerUpdate> FindServerUpdates(const std::string& serverVersion, const std::string& dataFolder,
                                             const std::string& installerFolder);
// The same in the all-users folders.
std::vector<TServerUpdate> FindServerUpdates(const std::string& serverVersion);
std::string ServerInstallerFolder();

// Starts the installer detached when "<file>.p7s" checks against the
// publisher certificate; false with the reason otherwise (nothing started).
bool StartSignedInstaller(const std::string& file, const std::string& publisherCertFile, std::string& error);

}  // namespace kx::mngr
