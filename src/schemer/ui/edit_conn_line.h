#pragma once
// The connection-line dialog as the library's plain code calls it (no Qt in
// this header).
#include <string>

namespace kx::schemer {

// Shows the dialog for a line (a QApplication is made for the call when the
// host has none). True with the new line when the user confirmed a change.
bool EditConnectionLine(const std::string& line, std::string& edited);

}  // namespace kx::schemer
