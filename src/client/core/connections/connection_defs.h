#pragma once
// Small definitions around connections: the database platforms, the file
// extensions of database types, four-part version comparison and the
// splitting of "server:port" and "server:port/alias" texts.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

inline constexpr std::string_view kDefaultPort = "4050";
// The name by which this computer's own server is shown.
inline constexpr std::string_view kLocalServerName = "localhost";

// Database platforms by code: 0 "", 1 "InterBase 6", 2 "Firebird",
// 3 "MS SQL", 4 "mySQL". The names also travel in the login parameters.
inline constexpr int kPlatformCount = 5;
std::string_view PlatformName(int code);  // "" outside the table
// The code of a platform name: PlatformFromName of common/conn_login_rec.h
// (the older type name "Firebird 2" also gives 2).

// Database file extensions by type: 0 "", 1 ".gdb", 2 ".fdb", 3 ".fdb", 4 ".???".
// The text is trimmed, lower-cased and given a leading "." when it has none;
// the index of the first equal entry, 0 when none.
int DbFileTypeFromExtension(std::string_view text);

// a1.b1.c1.d1 >= a2.b2.c2.d2.
bool VersionAtLeast(unsigned a1, unsigned b1, unsigned c1, unsigned d1, unsigned a2, unsigned b2, unsigned c2,
                    unsigned d2);

// "server:port" at the first ":"; without ":" the whole text is the server
// and the port is the default.
void SplitServerPort(std::string_view text, std::string& server, std::string& port);
// "server:port/alias": the alias after the first "/", server and port split
// at the first ":" before it (default port without ":"). Without "/" the
// whole text is the alias, the server is empty and the port the default.
void SplitConnectionPath(std::string_view text, std::string& server, std::string& port, std::string& alias);
std::string JoinServerPort(std::string_view server, std::string_view port);

// Four parts of "a.b.c.d": each of a, b and c is the number before the next
// "." (0 when empty or not a number) and the text is cut after that "."; the
// rest is d. So "4.1" gives 4, 0, 0, 1 and "4" gives 0, 0, 0, 4.
struct TFourPartVersion {
    uint8_t a = 0, b = 0, c = 0, d = 0;
};
TFourPartVersion SplitVersion(std::string_view text);

}  // namespace kx
