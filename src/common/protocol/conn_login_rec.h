#pragma once
// The connection record of one session: which database of which platform a
// client opened, as whom. The server keeps one per client session; the
// client keeps one per open database.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Database platform codes.
enum class TDbPlatform : uint8_t { Unknown = 0, InterBase6 = 1, Firebird = 2, MsSql = 3, MySql = 4 };

struct TConnLoginRec {
    std::string Database;  // file or connection text, up to 255 characters
    std::string Alias;     // as the client gave it, up to 50
    TDbPlatform Platform = TDbPlatform::Unknown;
    std::string UserName;  // up to 50
    std::string Password;  // up to 50; never logged
    std::string Role;      // up to 100
    std::string CharSet;   // up to 50
    uint8_t LoggedIn = 0;  // 1 = logged in
    bool CommonDatabase = false;
};

// Empties every text and clears the flags.
void ClearConnectionRec(TConnLoginRec& rec);
// "InterBase 6" 1, "Firebird" and "Firebird 2" 2, "MS SQL" 3, "mySQL" 4 (ASCII
// case ignored), else 0.
TDbPlatform PlatformFromName(std::string_view name);

}  // namespace kx
