#pragma once
// Message boxes of Handcom32: its fixed Czech texts with caption message 2
// (information, errors) or 16 (questions).
#include <string>

namespace kx::handcom {

void HandcomInfo(const std::string& text);
// True for Yes.
bool HandcomAsk(const std::string& text);

}  // namespace kx::handcom
