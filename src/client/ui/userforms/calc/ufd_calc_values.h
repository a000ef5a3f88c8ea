#pragma once
// The values calculated controls read and write: a control's value as the
// text an expression gets, the cells its "$NAME[r,c]" references name, and
// a computed value written back into a control with its change event.
#include <QObject>

#include <string>

#include "common/text/format_settings.h"

namespace kx {

// The value of a dependency as text; asIndex: the item index of a combo
// box, list box or radio group.
std::string CalcValueOf(QObject* control, bool asIndex, const FormatSettings& settings);
// Whether the control is a list view or a grid (cell references apply).
bool HasCalcCells(const QObject* control);
// Replaces every "$" + upper-cased name + "[...]" of the text by the cell
// it names (a number normalised unless quoted), until none is left; true
// when there was one.
bool SubstituteCellReferences(const QObject* control, std::string& text, const FormatSettings& settings);
// A number text in the locale's general form ("12,50" -> "12,5", "3,0" ->
// "3"); other texts as they are.
std::string NormalizedNumber(const std::string& value, const FormatSettings& settings);
// Whether the control takes and gives an item index (combo box, list box,
// radio group).
bool HasCalcIndex(const QObject* control);
// Writes the value and fires the control's change event; yesText: what
// checks a check box besides "1" and "True".
void WriteCalcValue(QObject* control, bool asIndex, const std::string& value, const std::string& yesText,
                    const FormatSettings& settings);
// The change event of a control a script has set.
void FireCalcChange(QObject* control);

}  // namespace kx
