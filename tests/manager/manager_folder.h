#pragma once
// A program folder for the manager: <temp>/Bin with ProductSrv.ini, a
// conn_srv.xml of two databases and KxSrv4 (a link to the build's server),
// the language files in <temp>/Langs, and the environment that points the
// manager (and the servers it starts) at it: KX_PROGRAM_DIR, KX_USER_DIR,
// KX_COMMON_DIR, XDG_CONFIG_HOME, KX_SYSTEMD_DIR, and a PATH whose systemctl
// writes its arguments into <temp>/systemctl.log.
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace kx::test {

class TManagerFolder {
public:
    explicit TManagerFolder(int port);
    std::filesystem::path Root() const { return temp_.path(); }
    std::filesystem::path Bin() const { return temp_ / "Bin"; }
    std::filesystem::path Ini() const { return Bin() / "ProductSrv.ini"; }
    std::filesystem::path Units() const { return temp_ / "units"; }
    std::filesystem::path SystemctlLog() const { return temp_ / "systemctl.log"; }
    std::filesystem::path Autostart() const { return temp_ / "config" / "autostart" / "KxServer4.desktop"; }
    // NAME=value lines of the environment above.
    std::vector<std::string> Environment() const;
    // Sets them in this process.
    void Apply() const;

private:
    TempDir temp_;
};

}  // namespace kx::test
