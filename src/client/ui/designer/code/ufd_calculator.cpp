/*
 * Builds a menu whose items write pieces of an expression into a code editor. The operator and
 * function lists are turned into submenus by one helper, which ties each item to
 * InsertCalculatorText. That function either replaces the selection or wraps it, and then places
 * the caret. The menu's items refer to the editor they were built for, so another editor needs the
 * menu built again.
 */
#include "client/ui/designer/code/ufd_calculator.h"

#include <QMenu>
#include <Qsci/qsciscintilla.h>

#include <algorithm>

#include "common/language/language_manager.h"

namespace kx {

namespace {

void AddInsertItems(QMenu& menu, const std::vector<std::string>& captions, QsciScintilla& editor, bool function,
                    const std::string& prefix = {}) {
    for (const std::string& caption : captions) {
        if (caption.empty()) {
            menu.addSeparator();
            continue;
        }
        // The prefix goes into the inserted text only: the item NAME inserts $NAME. The lambda
        // keeps its own copy, since the caption lists can be temporaries that end with the
        // building of the menu.
        const std::string text = prefix + caption;
        // A single & would be taken as a shortcut mark and not be shown.
        QAction* action = menu.addAction(QString::fromStdString(caption).replace("&", "&&"));
        // With the editor as context object the connection ends when the editor is destroyed, so
        // the captured reference is not used after that.
        QObject::connect(action, &QAction::triggered, &editor,
                         [&editor, text, function] { InsertCalculatorText(editor, text, function); });
    }
}

}  // namespace

const std::vector<std::string>& CalculatorOperators() {
    static const std::vector<std::string> ops = {"+",     "\u2013", "*",     "/",     "()",    "^",   "",
                                                 " div ", " mod ",  "!",     "%",     "",      " and ", " or ",
                                                 " xor ", " not ",  "",      "=",     "<>",    "<",   "<=",
                                                 ">=",    ">"};
    return ops;
}

const std::vector<std::string>& CalculatorFunctions() {
    static const std::vector<std::string> functions = {
        "abs()",   "round()",  "trunc()",   "max(;)",       "min(;)",    "if(;;)",    "if(,'','')", "sqr()",
        "sqrt()",  "exp()",    "ln()",      "log10()",      "logN(;)",   "power(;)",  "intpower(;)", "random()",
        "randg(;)", "'' in ',,...'", "pos('';'')", "copy('',,)", "sin()", "cos()", "tan()", "arcsin()",
        "arccos()", "arctan()", "arctan2(;)", "sinh()", "cosh()", "tanh()", "arcsinh()", "arccosh()", "arctanh()",
        "degtorad()", "radtodeg()"};
    return functions;
}

void InsertCalculatorText(QsciScintilla& editor, const std::string& caption, bool function) {
    const QString text = QString::fromStdString(caption);
    // Removal and insertion become one undo step.
    editor.beginUndoAction();
    if (function && editor.hasSelectedText()) {
        int lineFrom, indexFrom, lineTo, indexTo;
        editor.getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
        // Splits off the last character, so a wrapping caption must end with its closing sign:
        // round() around a+b is "round(" + "a+b" + ")".
        const QString head = text.left(text.size() - 1);
        const QString selected = editor.selectedText();
        // The text is read before it is removed, and removed because insert() adds at the caret
        // without replacing a selection.
        editor.removeSelectedText();
        editor.setCursorPosition(lineFrom, indexFrom);
        editor.insert(head + selected + text.right(1));
        // Positions count UTF-8 bytes, hence toUtf8. For abs() around x at position 0 this is 0 +
        // 4 + 1 + 1 = 6, just behind the closing parenthesis.
        const long at = editor.positionFromLineIndex(lineFrom, indexFrom) + head.toUtf8().size() +
                        selected.toUtf8().size() + 1;
        int line, index;
        editor.lineIndexFromPosition(int(at), &line, &index);
        editor.setCursorPosition(line, index);
    } else {
        editor.removeSelectedText();
        int line, index;
        // Read after the removal, which can move the caret.
        editor.getCursorPosition(&line, &index);
        editor.insert(text);
        // A function steps back over its last character: abs() at position 10 gives 10 + 5 - 1 =
        // 14, between the parentheses.
        const long at = editor.positionFromLineIndex(line, index) + text.toUtf8().size() - (function ? 1 : 0);
        editor.lineIndexFromPosition(int(at), &line, &index);
        editor.setCursorPosition(line, index);
    }
    editor.endUndoAction();
}

void BuildCalculatorMenu(QMenu& menu, std::vector<std::string> controlNames, QsciScintilla& editor) {
    menu.clear();
    // The names are passed by value, so sorting leaves the caller's list alone.
    std::sort(controlNames.begin(), controlNames.end());
    QMenu* controls = menu.addMenu(QString::fromStdString(LangConst("STR_UFD_CALC_CONTROLS", "Prvky")));
    controls->setObjectName("miAddToCalc");
    AddInsertItems(*controls, controlNames, editor, false, "$");
    QMenu* operators = menu.addMenu(QString::fromStdString(LangConst("STR_UFD_CALC_OPERATORS", "Operátory")));
    operators->setObjectName("miOperators");
    AddInsertItems(*operators, CalculatorOperators(), editor, false);
    QMenu* functions = menu.addMenu(QString::fromStdString(LangConst("STR_UFD_CALC_FUNCTIONS", "Funkce")));
    functions->setObjectName("miFunctions");
    AddInsertItems(*functions, CalculatorFunctions(), editor, true);
    QMenu* constants = menu.addMenu(QString::fromStdString(LangConst("STR_UFD_CALC_CONSTANTS", "Konstanty")));
    constants->setObjectName("miConstants");
    AddInsertItems(*constants, {"pi"}, editor, false);
}

}  // namespace kx
