#pragma once
// The computer's name as the connections window uses it: a server of that
// name counts as local, and exported connection files are named after it.
#include <string>
#include <string_view>

namespace kx {

// The host name (at most 15 characters), trimmed; with capitalise and an
// all-upper-case name, only its first letter stays upper case.
// "localhost" when the name cannot be read.
std::string GetComputerNameText(bool capitalise);
// The capitalisation alone: "PC-SERVER" -> "Pc-server"; a name with a
// lower-case letter stays as it is.
std::string CapitaliseComputerName(std::string_view name);
// "localhost" or the computer's name, ASCII case ignored.
bool IsLocalServerName(std::string_view server);

}  // namespace kx
