#pragma once
// The open-with hint naming the program that opens the document.
#include <string>

namespace kx {

// hint with " (" + program + ")" inserted before its first line break, or
// appended when it has none; hint itself when program is empty.
std::string OpenWithHintFor(const std::string& hint, const std::string& program);

}  // namespace kx
