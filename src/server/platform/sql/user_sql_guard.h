#pragma once
// What a non-administrator's SQL text may not hold. His text runs on his own
// attachment with his own rights, but a few statements reach past them: an
// EXECUTE STATEMENT can open another attachment (the embedded engine takes
// any password there) or run text built at run time that no check sees, and
// a sequence step moves the keys every other writer draws.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The words of an SQL text in upper case, with comments, string literals and
// quoted names left out (a literal or a quoted name becomes one "'" or "\""
// word, so that words on both sides of it do not join).
std::vector<std::string> SqlWords(std::string_view sql);

// Empty when the text may run as a non-administrator's; otherwise the
// refusal, in the user's words.
std::string UserSqlRefusal(std::string_view sql);

}  // namespace kx
