#include "manager/server_updates.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "common/files/folders.h"
#include "common/files/signed_file.h"
#include "common/files/version_info.h"
#include "common/xml/xml_document.h"
#include "manager/server_control.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

bool IsServerProduct(int pid) { return pid == 371 || pid == 374; }

}  // namespace

std::string ServerInstallerFolder() { return GetUserDataFolder(TSpecialFolder::CommonAppData) + "Updates/Server/"; }

std::vector<TServerUpdate> FindServerUpdates(const std::string& serverVersion, const std::string& dataFolder,
                                             const std::string& installerFolder) {
    std::vector<TServerUpdate> updates;
    const int32_t installed = VersionStrToInt(serverVersion);
    try {
        const fs::path list = fs::path(dataFolder) / "downloads.xml";
        std::error_code ec;
        if (!fs::is_regular_file(list, ec)) return updates;
        const XmlDocument doc = XmlDocument::LoadFile(list);
        for (XmlNode v = doc.root().child("VERSION"); v; v = v.nextSibling("VERSION")) {
            TServerUpdate u{std::atoi(v.attr("pid").c_str()), v.attr("version"), v.child("RESPONSE").text()};
            if (!IsServerProduct(u.ProductId) || u.FileName.empty() || VersionStrToInt(u.Version) <= installed) continue;
            if (!fs::is_regular_file(fs::path(installerFolder) / u.FileName, ec)) continue;
            updates.push_back(std::move(u));
        }
    } catch (const std::exception&) {
        // A list that cannot be read offers no updates.
        updates.clear();
    }
    std::stable_sort(updates.begin(), updates.end(), [](const TServerUpdate& a, const TServerUpdate& b) {
        return std::make_tuple(a.ProductId, VersionStrToInt(a.Version)) > std::make_tuple(b.ProductId, VersionStrToInt(b.Version));
    });
    return updates;
}

std::vector<TServerUpdate> FindServerUpdates(const std::string& serverVersion) {
    return FindServerUpdates(serverVersion, GetUserDataFolder(TSpecialFolder::CommonAppData) + "DATA/",
                             ServerInstallerFolder());
}

bool StartSignedInstaller(const std::string& file, const std::string& publisherCertFile, std::string& error) {
    if (!VerifyDetachedSignature(file, publisherCertFile, error)) return false;
    const int code = StartDetached({file});
    if (code != 0) {
        error = "Cannot start \"" + file + "\": " + std::strerror(code);
        return false;
    }
    return true;
}

}  // namespace kx::mngr
