#pragma once
// The style rows of the time sheet designers: what a stored value shows,
// the choices of its editor, and the stored value an edited text gives.
#include <string>
#include <vector>

namespace kx {

// Column 1 of a style row: the view's text, the date macro's text or the
// date in the short date format, the hint on one line, yes or no.
std::string StyleDisplayText(int kind, const std::string& value);
// The entries of the row's drop-down; empty for a plain text or memo row.
std::vector<std::string> StyleChoices(int kind);
// The stored value of an edited text: a view name, a macro or a wire date
// ("" when unreadable), "1" or "0", or the text as typed.
std::string StyleValueFromText(int kind, const std::string& text);
// A new template's value of a style row.
std::string DefaultStyleValue(int kind);

}  // namespace kx
