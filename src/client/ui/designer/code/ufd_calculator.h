#pragma once
// The calculator menu of the code editor for simple expressions: the form's
// calculable controls as "$NAME", operators, functions and constants, each
// inserted at the caret; a function wraps the selection.
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QsciScintilla;

namespace kx {

const std::vector<std::string>& CalculatorOperators();  // "" marks a separator
const std::vector<std::string>& CalculatorFunctions();
// Inserts a caption: operators, constants and "$NAME" replace the selection;
// a function wraps it (abs() on x gives abs(x)) or, without one, leaves the
// caret inside its parentheses.
void InsertCalculatorText(QsciScintilla& editor, const std::string& caption, bool function);
// The menu apmInsp: the control names (upper-cased, sorted) and the lists above.
void BuildCalculatorMenu(QMenu& menu, std::vector<std::string> controlNames, QsciScintilla& editor);

}  // namespace kx
