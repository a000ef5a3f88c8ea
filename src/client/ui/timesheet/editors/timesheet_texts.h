#pragma once
// The time sheet's language tables: definition kind names, style property
// names, view names and date macro names, looked up at each call so that
// they follow the language.
#include <string>
#include <vector>

namespace kx {

// Kinds 0..13 of the data definitions; " " for another number.
std::string DataDefKindText(int kind);
// Style properties 0..3 (view, initial date, hint, range mode).
std::string StylePropText(int kind);
// Views 0..6 by index (0 the empty view).
std::string ViewText(int view);
// Date macros 0..9 by index ("$TODAY" ...).
std::string DateMacroText(int index);
// The seven view texts and the ten macro texts in index order.
std::vector<std::string> ListViewTexts();
std::vector<std::string> ListDateMacroTexts();

}  // namespace kx
