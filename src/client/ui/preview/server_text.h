#pragma once
// Server texts as the preview frame and the home page window show them.
#include <string>

namespace kx {

// Every two-character "\n" of a server text becomes a line break.
std::string ServerTextWithLineBreaks(std::string text);

}  // namespace kx
