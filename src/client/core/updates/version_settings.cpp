/*
 * Reads the product ids and the web address from the ini file and composes product page addresses
 * from them.
 */
#include "client/core/updates/version_settings.h"

#include "common/files/ini_file.h"
#include "common/text/text_case.h"

namespace kx {

TVersionSettings ReadVersionSettings(const TIniDocument& ini) {
    TVersionSettings s;
    // The field's current value is passed as the fallback, so a missing key keeps the default from
    // the structure.
    s.pavoraPid = ini.ReadInteger("Versions", "PavoraPID", s.pavoraPid);
    s.brandelPid = ini.ReadInteger("Versions", "BrandelPID", s.brandelPid);
    s.makerWWW = ini.ReadString("Versions", "WWW", s.makerWWW);
    return s;
}

std::string ProductPageAddress(const TVersionSettings& settings, const std::string& productName, bool download) {
    std::string address = settings.makerWWW;
    // Adds the slash only where it is missing; an empty address stays without one and gives a
    // relative path.
    if (!address.empty() && address.back() != '/') address += '/';
    address += "software/" + AsciiLowerCase(productName);
    if (download) address += "/ke-stazeni";
    return address;
}

}  // namespace kx
