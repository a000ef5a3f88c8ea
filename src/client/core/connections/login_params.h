#pragma once
// Parameter texts of the connection handshake and the login, and the masking
// of passwords in every copy of a command line that is kept or shown.
#include <string>
#include <string_view>

namespace kx {

struct TConnectionRec;

// What every logged copy of a login line shows instead of the password.
inline constexpr std::string_view kPasswordMask = "********";

// The parameter text of "login": database (the name, else the alias),
// username, password (scrambled, as the server expects it), platform (when
// known), role and charset (when not blank), iscommon=1 (common databases),
// logParams=1 and UFD=3. Items holding a blank, comma, quote or control
// character travel quoted, so no value can add items of its own.
std::string BuildLoginParams(const TConnectionRec& rec, std::string_view user, std::string_view scrambledPassword,
                             std::string_view role);

// The parameter text of "checkVersions": "sml_lu=<lastCheck>" quoted as a
// whole, then cli_ver and cli_dt with quoted values. Characters that could
// end an item (quotes, commas, line breaks) are dropped from the values.
std::string BuildCheckVersionsParams(std::string_view lastCheck, std::string_view fileVersion,
                                     std::string_view fileDate);

// The command line as it may be kept and shown: for "login" (any case) the
// value of every password item is replaced by kPasswordMask.
std::string MaskCommandLine(std::string_view command, std::string_view line);
std::string MaskLoginParams(std::string_view params);

// The line written for a command: requester id and a blank (when there is
// one), the command, a blank and the parameter text (when there is one).
std::string BuildCommandLine(std::string_view requesterId, std::string_view command, std::string_view params);

// A command, requester id or parameter text that could break the line
// framing (a command or id with blanks or control characters, a line break
// anywhere) is refused instead of being written.
bool IsSafeLinePart(std::string_view text, bool allowBlanks);

// Why a login line cannot be written (a value holding a line break or a NUL
// would end the line or add lines of its own): the text naming the first
// such value, empty when the line can go out.
std::string LoginLineFault(const TConnectionRec& rec, std::string_view user, std::string_view role);

}  // namespace kx
