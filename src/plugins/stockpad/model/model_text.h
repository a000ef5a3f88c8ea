#pragma once
// How the model compares texts that users write (names, property data).
#include <string>

namespace kx::stockpad {

// Equal ignoring letter case by the Unicode rules; bytes that are no UTF-8
// only equal the same bytes.
bool SameUserText(const std::string& a, const std::string& b);

}  // namespace kx::stockpad
