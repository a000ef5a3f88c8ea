#pragma once
// TfrmCalculator: the pocket calculator of the number editors. Its keys
// work on TCalculatorState, which holds the display, the pending operation
// and the stored operand; an operation that cannot be computed (a division
// by zero, a display that is no number) leaves both as they were and
// reports an error text.
#include <QDialog>
#include <QPoint>

#include <string>

class QLabel;

namespace kx {

class TCalculatorState {
public:
    enum TOperation { opNone = 0, opPlus = 1, opMinus = 2, opTimes = 3, opDivide = 4 };
    enum TUnary { unReciprocal, unSquare, unCube, unSqrt, unFactorial };
    enum TKeyResult { krHandled, krIgnored, krClose, krCancel, krError };

    std::string Display = "0";
    std::string Operand = "0";
    int Pending = opNone;
    bool IntegerMode = false;
    int Digits = 6;
    // The last error text (krError).
    std::string Error;

    // A key as the calculator's buttons give it: digits, "," or ".", the
    // four operators, Enter (13), Esc (27), Backspace (8), C, E, S.
    TKeyResult Key(char key);
    TKeyResult Unary(TUnary op);

private:
    bool ReadNumber(const std::string& text, double& value);
    std::string FormatResult(double value) const;
    TKeyResult Fail(const std::string& text);
};

class TfrmCalculator : public QDialog {
    Q_OBJECT
public:
    TfrmCalculator(const std::string& caption, bool integerMode, int digits, QWidget* parent = nullptr);

    TCalculatorState State;
    QLabel* stDisplay;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Press(char key);
    void PressUnary(TCalculatorState::TUnary op);
    void Apply(TCalculatorState::TKeyResult result);
};

// Shows the calculator with its right edge at pt.x() and its top at pt.y(),
// starting from value ("0" when empty); true on OK with value the display.
bool ExecuteCalculator(const std::string& caption, QPoint pt, std::string& value, int digits, bool integerMode);

}  // namespace kx
