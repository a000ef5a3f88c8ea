#pragma once
// The EXTENDED_INFO document of a 4.x database: for one solution and one
// language, the templates the user's menus, buttons and start pages need,
// the user's button order and the setups the server has downloaded.
#include <string>

namespace kx {

class TPlatform;

// updates: the inner markup of UPDATES (the server's downloaded setups).
// Raises on a database error after writing the end tag into document.
void WriteExtendedInfo(TPlatform& platform, int64_t solID, const std::string& langID, const std::string& updates,
                       std::string& document);

}  // namespace kx
