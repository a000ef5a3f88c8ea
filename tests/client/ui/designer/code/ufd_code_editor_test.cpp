// The code editor's helpers: the check of F9, the navigation from a compiler
// message, the calculator's insertions and the PASS item's name keys.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include "client/ui/designer/code/ufd_calculator.h"
#include "client/ui/designer/code/ufd_code_check.h"
#include "client/ui/designer/code/ufd_pass_name.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Kind 4 is checked by compiling alone: an endless loop passes, and an undeclared name fails with
// a message that leads to its line.
TEST(FormDesignerCodeEditor, TheScriptCheckCompilesAndNeverRuns) {
    std::vector<std::string> messages;
    // Run, this would never end (or stop at the step limit with an error).
    EXPECT_TRUE(RunCodeCheck(4, {"begin", "  while True do ;", "end."}, {}, messages));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages.back(), LangConst("STR_COMPILE_OK", "OK"));
    EXPECT_FALSE(RunCodeCheck(4, {"begin", "  Undefined1 := 3;", "end."}, {}, messages));
    ASSERT_GE(messages.size(), 2u);
    int line = 0, column = 0;
    // The message at index 0 comes before the error, so the position is taken from index 1. Lines
    // count from 1: Undefined1 stands in the second text line and gives 2.
    EXPECT_TRUE(MessagePosition(messages[1], line, column)) << messages[1];
    EXPECT_EQ(line, 2);
}

// Kind 0 goes through two evaluators, so a good expression gives two "Ok" lines and the closing
// message, and a bad one gives just two lines. Kind 7 has no check: the result is false and the
// messages of the call before are cleared.
TEST(FormDesignerCodeEditor, TheExpressionCheckUsesBothEvaluators) {
    std::vector<std::string> messages;
    EXPECT_TRUE(RunCodeCheck(0, {"1+2"}, {}, messages));
    EXPECT_EQ(messages, (std::vector<std::string>{"Ok", "Ok", LangConst("STR_COMPILE_OK", "OK")}));
    EXPECT_FALSE(RunCodeCheck(0, {"1+*"}, {}, messages));
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_FALSE(RunCodeCheck(7, {"select 1"}, {}, messages));
    EXPECT_TRUE(messages.empty());
}

TEST(FormDesignerCodeEditor, MessageLinesGiveTheirPosition) {
    struct TCase {
        const char* Line;
        bool Found;
        int Row, Column;
    };
    // One bracketed word, a blank and "(" must come before the row. The row is required and may
    // not be negative; a column that is missing or not closed by ")" becomes 0 and the message
    // still counts as found, as in "(7:5 x".
    for (const TCase& c : {TCase{"[Error] (12:5): Unknown identifier", true, 12, 5},
                           TCase{"[Hint] (3:1): Variable never used", true, 3, 1},
                           TCase{"[Error] (7:): x", true, 7, 0}, TCase{"[Error] (7:5 x", true, 7, 0},
                           TCase{"Compiler messages...", false, 0, 0}, TCase{"[Error] [Hint] (1:1): x", false, 0, 0},
                           TCase{"[Error] (:4): x", false, 0, 0}, TCase{"[Error] (-2:4): x", false, 0, 0},
                           TCase{"[Error] 3:4: x", false, 0, 0}}) {
        int line = 0, column = 0;
        EXPECT_EQ(MessagePosition(c.Line, line, column), c.Found) << c.Line;
        if (!c.Found) continue;
        EXPECT_EQ(line, c.Row) << c.Line;
        EXPECT_EQ(column, c.Column) << c.Line;
    }
}

TEST(FormDesignerCodeEditor, CalculatorFunctionsWrapTheSelection) {
    QsciScintilla editor;
    editor.setText("x + 1");
    // The arguments are line and index of the start, then of the end: this selects the "x".
    editor.setSelection(0, 0, 0, 1);
    InsertCalculatorText(editor, "abs()", true);
    EXPECT_EQ(editor.text().toStdString(), "abs(x) + 1");
    int line, index;
    editor.getCursorPosition(&line, &index);
    // "abs(x)" has six characters, so the caret stands right behind the closing bracket.
    EXPECT_EQ(index, 6);

    editor.setText("");
    InsertCalculatorText(editor, "abs()", true);
    editor.getCursorPosition(&line, &index);
    EXPECT_EQ(editor.text().toStdString(), "abs()");
    // With nothing selected the caret lands between the brackets, at 4 in "abs()", ready for the
    // argument.
    EXPECT_EQ(index, 4);

    editor.setText("a b");
    editor.setSelection(0, 1, 0, 2);
    // With false the text replaces the selection instead of wrapping it, so the blank between a
    // and b gives way to " mod ".
    InsertCalculatorText(editor, " mod ", false);
    EXPECT_EQ(editor.text().toStdString(), "a mod b");
    // The caret was left behind " mod ", at index 6, so the next insertion goes in front of b.
    InsertCalculatorText(editor, "$EDIT1", false);
    EXPECT_EQ(editor.text().toStdString(), "a mod $EDIT1b");
}

TEST(FormDesignerCodeEditor, APassNameIsAnIdentifier) {
    struct TCase {
        char16_t Char;
        int Position;
        bool Accepted;
    };
    // A digit is refused at position 0 and accepted later. The last case is a letter outside ASCII
    // and is refused even where a digit would pass.
    for (const TCase& c : {TCase{u'7', 0, false}, TCase{u'7', 1, true}, TCase{u'_', 0, true}, TCase{u'a', 0, true},
                           TCase{u'-', 2, false}, TCase{u'\u010d', 1, false}})
        EXPECT_EQ(AcceptsPassNameChar(QChar(c.Char), c.Position), c.Accepted) << int(c.Char) << " at " << c.Position;
    // Backspace carries no text here and must get through at any rate, or a name could not be
    // corrected; the digit below is judged by its text, "5".
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_TRUE(AcceptsPassNameKey(backspace, 0));
    QKeyEvent digit(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5");
    EXPECT_FALSE(AcceptsPassNameKey(digit, 0));
}

}  // namespace
}  // namespace kx
