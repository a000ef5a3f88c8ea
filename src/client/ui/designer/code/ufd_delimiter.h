#pragma once
// The code editor's delimiter locator (Alt+D): from a bracket or a block
// word at the caret to its partner ("(" and ")", "[" and "]", begin, case,
// try, repeat, record and their "end" or "until"). Strings and comments
// are not looked into.
#include <string>
#include <string_view>

namespace kx {

struct TDelimiterMatch {
    bool Found = false;
    size_t Position = 0;  // byte offset of the partner's first character
    std::string Message;  // why not, for the user, when not found
};

// caret: a byte offset; the delimiter under it or just before it counts.
TDelimiterMatch LocateMatchingDelimiter(std::string_view text, size_t caret);

}  // namespace kx
