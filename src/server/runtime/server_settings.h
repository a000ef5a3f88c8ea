#pragma once
// The settings the server reads once at start-up: ProductSrv.ini next to
// the program, the per-user Product.ini of the account it runs under
// (language, XML indentation; in service mode also the number and date
// formats), and what the daemon is given of them.
#include <string>

#include "common/text/param_list.h"
#include "common/protocol/server_ini.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {

struct TServerSettings {
    TServerIniSettings Ini;
    // per-user Product.ini [Misc]
    std::string LanguageFile = "czech.xml";
    bool XMLIndent = false;
    // [Kartex]: ProductSrv.ini as a program, Product.ini as a service
    std::string FloatFormat = "#0.00";
    std::string DateFormat;  // default: the system's short date format
    std::string TimeFormat = "H:mm";
    // the platform libraries: [Server] Library when the key exists, else
    // <installation root>/Library/
    std::string LibraryFolder;
    // [Server] IOThreads: the threads that run the client sessions; 0 (or
    // missing): from the number of cores
    int IOThreads = 0;
};

// A ProductSrv.ini that exists but cannot be read raises EKxError (a
// missing one gives the defaults); an unreadable Product.ini is skipped.
TServerSettings ReadServerSettings(const std::string& serverIni, const std::string& productIni, bool serviceMode);
// Every key of the file as "Section.Key=value", in file order.
StringList ReadServerOptions(const std::string& serverIni);
TDaemonSettings MakeDaemonSettings(const TServerSettings& settings);

// The process-wide settings, set once at start-up.
const TServerSettings& ServerSettings();
void SetServerSettings(TServerSettings settings);

}  // namespace kx
