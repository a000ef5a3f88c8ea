#pragma once
// The folders of an installed system (cmake --install, the Debian packages):
//   <prefix>/bin                programs
//   <prefix>/lib/kartex4        libraries and providers; PlugIns/ below it
//   <prefix>/share/kartex4      data: the installation root of the programs
//                               (Langs, Templates, Forms, data/schema, ...)
//   <system>/etc/kartex4        settings: the program folder (ProductSrv.ini,
//                               conn_srv.xml)
//   <system>/var/lib/kartex4    all-users data: state and databases
//   <system>/var/log/kartex4    the server's logs
//   <system>/run/kartex4        the running server's files (its pid file)
// <system> is "/" for the prefix /usr and the parent of any other prefix
// named usr (a package unpacked into a folder), else the prefix itself
// (/usr/local, /opt/kartex4). A program in a build folder has no layout.
#include <optional>
#include <string>

namespace kx {

struct TInstallLayout {
    std::string Programs;   // each with a trailing '/'
    std::string Libraries;
    std::string PlugIns;
    std::string Data;
    std::string Settings;
    std::string State;
    std::string Logs;
    std::string Runtime;
};

// The layout that the module file belongs to: its folder is <prefix>/bin,
// <prefix>/lib/kartex4 or <prefix>/lib/kartex4/PlugIns and the data folder
// <prefix>/share/kartex4 exists. None for anything else.
std::optional<TInstallLayout> InstallLayoutOf(const std::string& moduleFile);
// The layout of the running module (the program, or the library this code
// is linked into), worked out once.
const std::optional<TInstallLayout>& InstalledLayout();

}  // namespace kx
