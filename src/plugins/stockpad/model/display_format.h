#pragma once
// How quantities and prices are shown: one pattern for the whole plug-in,
// which the wizard sets from the client's float format option.
#include <string>

namespace kx::stockpad {

// The FormatFloat pattern; empty until the wizard sets it.
std::string& FloatDisplayFormat();
// The value by that pattern and the locale's separators; with an empty
// pattern the general text.
std::string FormatDisplayFloat(long double value);

}  // namespace kx::stockpad
