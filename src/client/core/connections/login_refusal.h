#pragma once
// What the user reads when the server refuses a login with one of its fixed
// texts (the database engine's English one for a wrong user name or
// password among them): what failed and what to do, in the user's
// language. The server's own text stays in the connections console and the
// client log, where every received line goes.
#include <string>

namespace kx {

// The explanation of a known refusal; empty for any other text.
std::string LoginRefusalText(const std::string& reason);

}  // namespace kx
