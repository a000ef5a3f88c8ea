// The calculator: its keys on the display and the pending operation, the
// integer mode's rounding, and errors that keep what the user had.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "client/ui/filters/calculator.h"
#include "filters_lang.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Loads the Czech texts before each test, because error messages are compared with their language
// constants, and types whole strings of keys into a calculator state.
class CalculatorDialog : public ::testing::Test {
protected:
    void SetUp() override { test::LoadCzechTexts(); }
    // An equals sign stands for Enter, character 13, which keeps the test strings readable. The
    // result is that of the last key, so an error on an earlier key goes unnoticed here.
    static TCalculatorState::TKeyResult Keys(TCalculatorState& s, const std::string& keys) {
        TCalculatorState::TKeyResult last = TCalculatorState::krHandled;
        for (char k : keys) last = s.Key(k == '=' ? char(13) : k);
        return last;
    }
};

TEST_F(CalculatorDialog, OperationsComputeOnEnter) {
    struct Case {
        bool integer;
        const char* keys;
        const char* display;
    };
    // Integer mode rounds halves to the even neighbour: 7/2 is 3.5 and gives 4, but 5/2 is 2.5 and
    // gives 2. S changes the sign yet leaves 0 without a minus. Backspace on the last digit and C
    // both leave 0, so the display is not left empty.
    const Case cases[] = {{false, "12+34=", "46"}, {true, "7/2=", "4"}, {true, "5/2=", "2"}, {false, "7/2=", "3.5"},
                          {false, "9-12=", "-3"},  {false, "6*7=", "42"}, {false, "0S", "0"}, {false, "5S", "-5"},
                          {false, "5SS", "5"},     {false, "123\b", "12"}, {false, "1\b", "0"}, {false, "12C", "0"}};
    for (const Case& c : cases) {
        TCalculatorState s;
        s.IntegerMode = c.integer;
        std::string keys = c.keys;
        for (char& k : keys)
            if (k == '\b') k = 8;
        Keys(s, keys);
        EXPECT_EQ(s.Display, c.display) << c.keys;
    }
}

TEST_F(CalculatorDialog, DivisionByZeroAndNonNumbersKeepTheDisplayAndOperation) {
    TCalculatorState s;
    Keys(s, "1/0");
    // The error must leave all three parts of the sum alone: the divisor on the display, the
    // pending division and the first operand 1. That is what lets the user correct the divisor.
    EXPECT_EQ(s.Key(13), TCalculatorState::krError);
    EXPECT_EQ(s.Error, LangConst("STR_CALC_DIVZERO"));
    EXPECT_EQ(s.Display, "0");
    EXPECT_EQ(s.Pending, TCalculatorState::opDivide);
    EXPECT_EQ(s.Operand, "1");
    // The user goes on with another divisor.
    Keys(s, "4=");
    // The 4 replaces the 0 on the display, and the operation kept from before computes 1/4.
    EXPECT_EQ(s.Display, "0.25");

    TCalculatorState text;
    text.Display = "abc";
    // The display is checked before the operation is stored, so a text that is not a number leaves
    // no operation pending.
    EXPECT_EQ(text.Key('+'), TCalculatorState::krError);
    EXPECT_EQ(text.Display, "abc");
    EXPECT_EQ(text.Pending, TCalculatorState::opNone);
    EXPECT_EQ(text.Unary(TCalculatorState::unReciprocal), TCalculatorState::krError);

    TCalculatorState zero;
    EXPECT_EQ(zero.Unary(TCalculatorState::unReciprocal), TCalculatorState::krError);
    EXPECT_EQ(zero.Display, "0");
    TCalculatorState four;
    four.Display = "4";
    four.Unary(TCalculatorState::unSqrt);
    // The root of 4 is 2, and 2! is 2 again, so the second step leaves the display as it is.
    EXPECT_EQ(four.Display, "2");
    four.Unary(TCalculatorState::unFactorial);
    EXPECT_EQ(four.Display, "2");
}

TEST_F(CalculatorDialog, EnterWithoutAnOperationClosesWithTheDisplay) {
    std::string value = "12";
    // The driver is set up first because ExecuteCalculator blocks until the dialog closes; the
    // lambda plays the user in the meantime.
    test::OnModal([](QWidget* w) {
        auto* form = qobject_cast<TfrmCalculator*>(w);
        ASSERT_NE(form, nullptr);
        // The passed value 12 is already on the display and becomes the first operand, so the keys
        // make 12 + 34.
        form->findChild<QPushButton*>("btnPlus")->click();
        form->findChild<QPushButton*>("btn3")->click();
        form->findChild<QPushButton*>("btn4")->click();
        QTest::keyClick(form, Qt::Key_Return);
        EXPECT_EQ(form->stDisplay->text().toStdString(), "46");
        // The first Enter computed the pending sum. Now no operation is left, so this one accepts
        // the dialog with 46.
        QTest::keyClick(form, Qt::Key_Return);
    });
    ASSERT_TRUE(ExecuteCalculator("Počet", QPoint(400, 100), value, 6, true));
    EXPECT_EQ(value, "46");
    test::OnModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    std::string kept = "5";
    // Escape makes the call return false, and the caller's value must stay untouched.
    EXPECT_FALSE(ExecuteCalculator("Počet", QPoint(), kept, 6, true));
    EXPECT_EQ(kept, "5");
}

}  // namespace
}  // namespace kx
