#pragma once
// What the security administration operations share: the administrator
// check before any change and the checks of user names.
#include <string>
#include <string_view>

namespace kx {

class TPlatform;
class XmlNode;

inline constexpr const char* kNotSupported = "NOT_SUPPORTED";

// True for an administrator; else false with "Access denied".
bool RequireAdmin(TPlatform& platform, std::string& errorText);
// False with "NOT_SUPPORTED" on a 4.x database.
bool Require3x(TPlatform& platform, std::string& errorText);
// A row's USER_NAME, trimmed and upper-cased; raises EKxError when it is
// empty or no account name (over 31 characters, a quote or a control
// character).
std::string RowUserName(const XmlNode& row);
// The trimmed text of a row's child element; empty when missing.
std::string RowText(const XmlNode& row, std::string_view name);

}  // namespace kx
