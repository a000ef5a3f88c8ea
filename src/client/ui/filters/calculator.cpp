/*
 * Runs a pocket calculator over text: the display and the stored operand are strings, turned into
 * doubles just for the work of a single key. Buttons and keyboard both end in Press or PressUnary,
 * which let TCalculatorState change itself and pass its result code to Apply; Apply redraws the
 * label, then closes the dialog or shows the error. An operator key copies the display to Operand,
 * and the next digit starts a new number because the two are equal. ExecuteCalculator fills the
 * display before the modal loop and reads it back after acceptance.
 */
#include "client/ui/filters/calculator.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <cstdlib>

#include "common/language/language_manager.h"
#include "common/templates/math_utils.h"
#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

std::string CalcDecimalSeparator() { return RegionalSettings()->decimalSeparator; }


}  // namespace

// Accepts a text only when strtod consumes all of it and the number is finite. With "," as
// separator "1,2,3" becomes "1.2.3", where strtod stops before the end, so it is refused. value
// may be written even when the result is false.
bool TCalculatorState::ReadNumber(const std::string& text, double& value) {
    std::string plain = text;
    const std::string sep = CalcDecimalSeparator();
    if (sep != ".")
        for (size_t at = plain.find(sep); at != std::string::npos; at = plain.find(sep, at + 1)) plain.replace(at, sep.size(), ".");
    if (plain.empty()) return false;
    char* end = nullptr;
    value = std::strtod(plain.c_str(), &end);
    return end && *end == '\0' && std::isfinite(value);
}

std::string TCalculatorState::FormatResult(double value) const {
    if (IntegerMode) {
        // Halves go to the even neighbour.
        const double rounded = std::nearbyint(value);
        // -0.3 rounds to negative zero, which compares equal to 0 and is swapped for a plain 0.0
        // so that no sign is shown.
        return FloatToStrGeneral(rounded == 0 ? 0.0 : rounded, CalcDecimalSeparator());
    }
    // A double carries 15 significant digits; more would show its noise.
    char buffer[64];
    // 0.1 + 0.2 is held as 0.30000000000000004 and comes out as 0.3.
    std::snprintf(buffer, sizeof buffer, "%.15g", value == 0 ? 0.0 : value);
    std::string text = buffer;
    const std::string sep = CalcDecimalSeparator();
    if (sep != ".") {
        const size_t at = text.find('.');
        if (at != std::string::npos) text.replace(at, 1, sep);
    }
    return text;
}

// Callers return this before they touch Display, Operand or Pending, so the user can go on from
// the same state.
TCalculatorState::TKeyResult TCalculatorState::Fail(const std::string& text) {
    Error = text;
    return krError;
}

// 12 + 3 Enter runs like this: the digits build "12"; "+" stores it in Operand and sets opPlus;
// "3" replaces the display; Enter shows "15" and clears Pending. A second Enter then finds nothing
// pending and returns krClose.
TCalculatorState::TKeyResult TCalculatorState::Key(char key) {
    // toupper is undefined for negative char values, hence the cast.
    key = char(std::toupper(static_cast<unsigned char>(key)));
    if (key >= '0' && key <= '9') {
        // A lone "0" is replaced as well, so no leading zeros build up.
        if (Display != Operand && Display != "0")
            Display += key;
        else
            Display = std::string(1, key);
        return krHandled;
    }
    double value = 0;
    switch (key) {
    case ',':
    case '.':
        // Both keys enter the regional separator, whichever was pressed. A second separator in the
        // same number is dropped but still counts as handled.
        if (Display == Operand) {
            Display = "0" + CalcDecimalSeparator();
        } else if (Display.find(CalcDecimalSeparator()) == std::string::npos) {
            Display += CalcDecimalSeparator();
        }
        return krHandled;
    case '+': case '-': case '*': case '/':
        if (!ReadNumber(Display, value)) return Fail(LangConst("STR_CALC_NOTNUMBER", "Zobrazená hodnota není číslo."));
        Operand = Display;
        Pending = key == '+' ? opPlus : key == '-' ? opMinus : key == '*' ? opTimes : opDivide;
        return krHandled;
    case 13: {
        if (Pending == opNone) return krClose;
        double a = 0, b = 0;
        if (!ReadNumber(Operand, a) || !ReadNumber(Display, b))
            return Fail(LangConst("STR_CALC_NOTNUMBER", "Zobrazená hodnota není číslo."));
        if (Pending == opDivide && b == 0) return Fail(LangConst("STR_CALC_DIVZERO", "Dělení nulou."));
        const double r = Pending == opPlus ? a + b : Pending == opMinus ? a - b : Pending == opTimes ? a * b : a / b;
        // Finite operands can still overflow, as in 1e308 * 10.
        if (!std::isfinite(r)) return Fail(LangConst("STR_CALC_OVERFLOW", "Výsledek je mimo rozsah čísel."));
        Display = FormatResult(r);
        Pending = opNone;
        return krHandled;
    }
    case 27: return krCancel;
    // C also drops the pending operation, while E clears just the entry: 5 + 7 E 2 Enter still
    // gives 7.
    case 'C':
        Display = "0";
        Pending = opNone;
        return krHandled;
    case 'E':
        Display = "0";
        return krHandled;
    case 'S':
        if (!ReadNumber(Display, value)) return Fail(LangConst("STR_CALC_NOTNUMBER", "Zobrazená hodnota není číslo."));
        // Edits the text instead of formatting the number anew, so "1,50" becomes "-1,50" and
        // keeps its last zero. Zero gets no sign.
        if (value > 0) Display = "-" + Display;
        else if (value < 0) Display.erase(0, 1);
        return krHandled;
    case 8:
        if (!Display.empty()) Display.pop_back();
        // "-5" shortened to a bare minus would no longer read as a number.
        if (Display.empty() || Display == "-") Display = "0";
        return krHandled;
    default: return krIgnored;
    }
}

// Works on the display at once, without Operand. Success clears Pending, so the next Enter closes
// the dialog instead of computing.
TCalculatorState::TKeyResult TCalculatorState::Unary(TUnary op) {
    double x = 0;
    if (!ReadNumber(Display, x)) return Fail(LangConst("STR_CALC_NOTNUMBER", "Zobrazená hodnota není číslo."));
    double r = 0;
    switch (op) {
    case unReciprocal:
        if (x == 0) return Fail(LangConst("STR_CALC_DIVZERO", "Dělení nulou."));
        r = 1 / x;
        break;
    case unSquare: r = x * x; break;
    case unCube: r = x * x * x; break;
    case unSqrt:
        if (x < 0) return Fail(LangConst("STR_CALC_NEGSQRT", "Odmocnina ze záporného čísla."));
        r = std::sqrt(x);
        break;
    case unFactorial:
        // 170! is about 7.3e306 and the last factorial a double can hold. The limit also keeps the
        // int32_t cast below in range.
        if (x < 0 || x > 170) return Fail(LangConst("STR_CALC_OVERFLOW", "Výsledek je mimo rozsah čísel."));
        r = double(Factorial(int32_t(x)));
        break;
    }
    if (!std::isfinite(r)) return Fail(LangConst("STR_CALC_OVERFLOW", "Výsledek je mimo rozsah čísel."));
    Pending = opNone;
    Display = FormatResult(r);
    return krHandled;
}

TfrmCalculator::TfrmCalculator(const std::string& caption, bool integerMode, int digits, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setObjectName("frmCalculator");
    setWindowTitle(QString::fromStdString(caption));
    State.IntegerMode = integerMode;
    State.Digits = digits;
    auto* layout = new QVBoxLayout(this);
    stDisplay = new QLabel("0", this);
    stDisplay->setObjectName("stDisplay");
    stDisplay->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    stDisplay->setFrameShape(QFrame::Panel);
    stDisplay->setFrameShadow(QFrame::Sunken);
    stDisplay->setMinimumHeight(24);
    layout->addWidget(stDisplay);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    struct TButton {
        const char* text;
        const char* name;
        char key;
        // -1 for a button that sends its key, otherwise a TUnary value, so the numbers in the
        // table depend on the order of that enum.
        int unary;
        int row, col;
    };
    static const TButton kButtons[] = {
        {"C", "btnC", 'C', -1, 0, 0},       {"CE", "btnCE", 'E', -1, 0, 1},     {"<<", "btnBack", 8, -1, 0, 2},
        {"/", "btnDivide", '/', -1, 0, 3},  {"7", "btn7", '7', -1, 1, 0},       {"8", "btn8", '8', -1, 1, 1},
        {"9", "btn9", '9', -1, 1, 2},       {"*", "btnTimes", '*', -1, 1, 3},   {"4", "btn4", '4', -1, 2, 0},
        {"5", "btn5", '5', -1, 2, 1},       {"6", "btn6", '6', -1, 2, 2},       {"-", "btnMinus", '-', -1, 2, 3},
        {"1", "btn1", '1', -1, 3, 0},       {"2", "btn2", '2', -1, 3, 1},       {"3", "btn3", '3', -1, 3, 2},
        {"+", "btnPlus", '+', -1, 3, 3},    {"0", "btn0", '0', -1, 4, 0},       {"±", "btnSign", 'S', -1, 4, 1},
        {",", "btnComma", ',', -1, 4, 2},   {"=", "btnEquals", 13, -1, 4, 3},   {"1/x", "btnReciprocal", 0, 0, 5, 0},
        {"x^2", "btnSquare", 0, 1, 5, 1},   {"x^3", "btnCube", 0, 2, 5, 2},     {"√", "btnSqrt", 0, 3, 5, 3},
        {"n!", "btnFactorial", 0, 4, 6, 0}};
    for (const TButton& b : kButtons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setObjectName(b.name);
        // With no focus and no default role for the buttons, key presses stay with the dialog; a
        // focused button would take the space key for itself.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(button, b.row, b.col);
        if (b.unary >= 0)
            connect(button, &QPushButton::clicked, this,
                    [this, op = b.unary] { PressUnary(TCalculatorState::TUnary(op)); });
        else
            connect(button, &QPushButton::clicked, this, [this, key = b.key] { Press(key); });
    }
}

void TfrmCalculator::Apply(TCalculatorState::TKeyResult result) {
    stDisplay->setText(QString::fromStdString(State.Display));
    if (result == TCalculatorState::krClose) accept();
    else if (result == TCalculatorState::krCancel) reject();
    else if (result == TCalculatorState::krError)
        MsgBox(State.Error, LangConst("MT_ERROR", "Chyba"), 16);
}

void TfrmCalculator::Press(char key) { Apply(State.Key(key)); }
void TfrmCalculator::PressUnary(TCalculatorState::TUnary op) { Apply(State.Unary(op)); }

void TfrmCalculator::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Press(13); return;
    case Qt::Key_Escape: Press(27); return;
    case Qt::Key_Backspace: Press(8); return;
    default: break;
    }
    const QString text = e->text();
    // A single ASCII character goes to the state even if it means nothing there, and is not passed
    // on. Keys without such a text, arrows for example, go to QDialog.
    if (text.size() == 1 && text[0].unicode() < 128) {
        // "=" typed stands for the "=" button, which is Enter.
        Press(text[0] == '=' ? char(13) : char(text[0].unicode()));
        return;
    }
    QDialog::keyPressEvent(e);
}

bool ExecuteCalculator(const std::string& caption, QPoint pt, std::string& value, int digits, bool integerMode) {
    TfrmCalculator form(caption, integerMode, digits);
    form.State.Display = value.empty() ? "0" : value;
    // Display was set without Apply, so the label has to be filled here.
    form.stDisplay->setText(QString::fromStdString(form.State.Display));
    // The width must be settled before the move uses it: pt.x() 500 and a width of 180 put the
    // left edge at 320. The point (0, 0) is null to Qt and skips the move.
    form.adjustSize();
    if (!pt.isNull()) form.move(pt.x() - form.width(), pt.y());
    if (form.exec() != QDialog::Accepted) return false;
    value = form.State.Display;
    return true;
}

}  // namespace kx
