#pragma once
// What the login and server dialogs decide, apart from their widgets: the
// security groups a login may choose, the dialog's caption line, and how the
// server dialog stores its SOCKS choice.
#include <array>
#include <string>
#include <string_view>

#include "common/logging/errors.h"

namespace kx {

struct TConnectionRec;

// Security groups in the order the login dialog lists them: the internal
// name the server knows and the name users see.
struct TSecurityGroup {
    std::string_view Name;
    std::string_view DisplayName;
};
inline constexpr std::array<TSecurityGroup, 4> kSecurityGroups = {{
    {"PUBLIC", "Uživatel"},
    {"POWER", "Pokročilý"},
    {"DESIGN", "Programátor"},
    {"DBADMIN", "Správce"},
}};

// The group of an internal name (raises "SecureGroupFromStr - unknown input
// <name>") or of a display name ("SecureGroupFromNameStr - unknown input ...").
int SecureGroupFromStr(std::string_view name);
int SecureGroupFromNameStr(std::string_view displayName);
// The group the dialog selects for a stored role: the first for an empty one.
int SecureGroupOfRole(std::string_view role);

// The connection's name in the dialog: the server (localName for
// "localhost"), "\" and the alias, or the database name without alias.
std::string LoginConnectionName(const TConnectionRec& rec, std::string_view localName = "localhost");
// The caption line: the given caption (formatted with the name when it
// holds "%s"); without caption and message the text of STR_LOGIN with the
// name; with a message the text of STR_LOGIN_ERROR.
std::string LoginCaptionLine(std::string_view caption, std::string_view message, std::string_view connectionName);
// The message as shown: every "\n" (backslash, n) a line break.
std::string LoginMessageText(std::string_view message);

// The stored SOCKS level of the server dialog's choice: "5" for SOCKS 5;
// for SOCKS 4, "4A" with authentication, else "4".
std::string SocksLevelFromDialog(bool socks5, bool authenticate);

}  // namespace kx
