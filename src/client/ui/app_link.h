#pragma once
// In-program links of the pages the client shows in its browsers: "app:" or
// "tsp?" (any letter case), a command name, and optionally a blank and a
// parameter text. Inside link values ";" stands for ",".
#include <string>
#include <string_view>

#include "common/text/param_list.h"

namespace kx {

struct TAppLink {
    std::string Command;
    std::string Params;
};

// The first four characters are "app:" or "tsp?" (any letter case).
bool IsAppLink(std::string_view url);

// Percent escapes of a link: "%%" gives "%", "%" with two hexadecimal digits
// that byte; any other "%" stays as it is. A text that then holds a UTF-8
// sequence is read as UTF-8, any other as windows-1250; the result is UTF-8.
std::string DecodeAppLinkText(std::string_view text);

// The link decoded, without its prefix, split at its first blank; an empty
// command when the text is no in-program link.
TAppLink ParseAppLink(const std::string& link);

// The parameter text as name=value lines with ";" turned back into ",";
// error receives the syntax error text (empty when there is none).
StringList ParseAppLinkParams(std::string_view params, std::string& error);

}  // namespace kx
