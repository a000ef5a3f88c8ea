#pragma once
// What the login and server dialogs decide, apart from their widgets: the
// security groups a login may choose, the dialog's caption line, and how the
// server dialog stores its SOCKS choice.
#include <string>
#include <string_view>

#include "client/core/records/record_vocabularies.h"

namespace kx {

struct TConnectionRec;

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
