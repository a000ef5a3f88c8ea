/*
 * Fills the menu of an expression edit and carries out its entries. A chosen entry goes through
 * Insert, which hands the edit's text and selection to InsertExpressionItem and writes the new
 * text and caret back. InsertExpressionItem works on plain strings and knows nothing of the
 * widget; it counts the chars of a std::string while the edit counts UTF-16 units, so Insert
 * converts positions in both directions.
 */
#include "client/ui/filters/filter_expression_menu.h"

#include <QLineEdit>
#include <QMenu>

#include "common/ui/model/component_model.h"

namespace kx {
namespace {

// Each string is both the menu caption and the inserted text. The spaces around the word operators
// keep them apart from their operands, as in "7 div 2".
const char* const kOperators[] = {"+", "-", "*", "/", "^", " div ", " mod ", "!", "%", " and ", " or ", " xor ",
                                  " not ", "=", "<>", "<", "<=", ">=", ">"};
const char* const kFunctions[] = {
    "()",        "abs()",     "round()",   "trunc()",   "max(;)",    "min(;)",        "if(;;)",     "sqr()",
    "sqrt()",    "exp()",     "ln()",      "log10()",   "logN(;)",   "power(;)",      "intpower(;)", "random()",
    "randg(;)",  "'' in ',,...'", "pos('';'')", "copy('',,)", "sin()", "cos()",     "tan()",      "arcsin()",
    "arccos()",  "arctan()",  "arctan2(;)", "sinh()",   "cosh()",    "tanh()",        "arcsinh()",  "arccosh()",
    "arctanh()", "degtorad()", "radtodeg()"};

void Insert(QLineEdit& edit, const std::string& item, bool function) {
    const QString text = edit.text();
    const int start = edit.hasSelectedText() ? edit.selectionStart() : edit.cursorPosition();
    const int length = edit.hasSelectedText() ? int(edit.selectedText().size()) : 0;
    // Positions count UTF-16 units of the edit; the result is measured the same way.
    const std::string before = FromQString(text.left(start));
    const auto [result, caret] = InsertExpressionItem(FromQString(text), int(before.size()),
                                                      int(FromQString(text.mid(start, length)).size()), item, function);
    edit.setText(ToQString(result));
    // The caret comes back as a char count, so the text before it is converted again to get the
    // edit's own position.
    edit.setCursorPosition(int(ToQString(result.substr(0, size_t(caret))).size()));
    // setText does not emit textEdited, so it is raised here for listeners that react only to
    // typing.
    emit edit.textEdited(edit.text());
}

}  // namespace

std::pair<std::string, int> InsertExpressionItem(const std::string& text, int selStart, int selLength,
                                                 const std::string& item, bool function) {
    // Out-of-range positions are clamped: a negative start becomes 0, a start past the end
    // appends, and the length is cut to what is left.
    const size_t start = std::min(size_t(std::max(0, selStart)), text.size());
    const size_t length = std::min(size_t(std::max(0, selLength)), text.size() - start);
    const std::string head = text.substr(0, start), selected = text.substr(start, length),
                      tail = text.substr(start + length);
    // Wrapping "x+1" of "2*x+1" in "abs()" gives "2*abs(x+1)" with the caret at 2 + 8 = 10, behind
    // the closing parenthesis.
    if (function && !item.empty() && !selected.empty()) {
        const std::string wrapped = item.substr(0, item.size() - 1) + selected + ")";
        return {head + wrapped + tail, int(head.size() + wrapped.size())};
    }
    // Without a selection, "abs()" after "2*" puts the caret at 2 + 5 - 1 = 6, between the
    // parentheses.
    const int caret = int(head.size() + item.size()) - (function && !item.empty() ? 1 : 0);
    return {head + item + tail, caret};
}

void FillExpressionMenu(QMenu& menu, QLineEdit& edit, const std::vector<std::pair<std::string, int>>& columns) {
    menu.clear();
    // The edit is the context object of the connections, so they end with it and no lambda uses
    // its captured reference afterwards.
    for (const auto& [caption, index] : columns)
        QObject::connect(menu.addAction(ToQString(caption)), &QAction::triggered, &edit,
                         [&edit, index = index] { Insert(edit, "$" + std::to_string(index), false); });
    menu.addSeparator();
    for (const char* op : kOperators)
        QObject::connect(menu.addAction(ToQString(op)), &QAction::triggered, &edit,
                         [&edit, op] { Insert(edit, op, false); });
    menu.addSeparator();
    for (const char* f : kFunctions)
        QObject::connect(menu.addAction(ToQString(f)), &QAction::triggered, &edit, [&edit, f] { Insert(edit, f, true); });
    menu.addSeparator();
    QObject::connect(menu.addAction("pi"), &QAction::triggered, &edit, [&edit] { Insert(edit, "pi", false); });
}

}  // namespace kx
