#pragma once
// Numbers to texts and back without the C library's locale: the separators
// always come from the FormatSettings given.
#include <string>
#include <string_view>

#include "common/text/format_settings.h"

namespace kx {

// The general text of a value: at most 15 significant digits, no trailing
// zeros, scientific ("1.5E-7", "1E20") below 1E-4 and from 1E15 on;
// "NAN", "INF", "-INF".
std::string FloatToStrGeneral(double value, std::string_view decimalSeparator = ".");

// Strict reading: blanks around, a sign, digits with the settings' decimal
// separator, an exponent; nothing else (no thousand separators).
bool TryStrToFloat(std::string_view text, double& value, const FormatSettings& settings);
// Strict integer reading: blanks around, a sign, decimal digits, 32-bit range.
bool TryStrToInt(std::string_view text, int& value);

// A value by pattern: "0" digit, "#" optional digit, "." decimal point, ","
// thousand groups, "E+0"/"E-0" exponent, text in quotes; up to three
// sections "positive;negative;zero". Rounds half away from zero on the
// 15-digit decimal form. An empty pattern gives the general text.
std::string FormatFloat(std::string_view pattern, double value, const FormatSettings& settings);

}  // namespace kx
