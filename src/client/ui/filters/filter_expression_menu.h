#pragma once
// The menu of a filter column's expression: the other columns as "$" + index,
// then the operators, functions and the constant of the filter engine's
// vocabulary, inserted at the caret of the expression edit.
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QMenu;

namespace kx {

// The expression after inserting item at the caret over the selection
// [selStart, selStart + selLength): a function (an item ending in ")" or
// "'") puts the caret before its last character, or wraps the selection in
// it; anything else replaces the selection. Gives the text and the caret.
std::pair<std::string, int> InsertExpressionItem(const std::string& text, int selStart, int selLength,
                                                 const std::string& item, bool function);

// Fills menu for edit: the columns (caption, 1-based index) above a
// separator, then the vocabulary.
void FillExpressionMenu(QMenu& menu, QLineEdit& edit, const std::vector<std::pair<std::string, int>>& columns);

}  // namespace kx
