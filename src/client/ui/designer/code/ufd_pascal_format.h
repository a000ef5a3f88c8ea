#pragma once
// The code editor's formatter (Ctrl+D) for PascalScript: every line indented
// two blanks per open block (begin, case, try, repeat, record), "end",
// "until", "except" and "finally" back at their block's level, trailing
// blanks dropped. Lines inside a comment that spans lines stay as they are.
#include <string>
#include <vector>

namespace kx {

// False (out untouched) for a text whose blocks do not pair up or that
// holds an unterminated string or comment.
bool FormatPascalScript(const std::vector<std::string>& lines, std::vector<std::string>& out);

}  // namespace kx
