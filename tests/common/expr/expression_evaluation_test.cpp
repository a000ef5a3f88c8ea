// The calls that evaluate stored expressions with both evaluators: the
// expression text, the condition, the database setup script's calc and the
// calculated controls' number read and expression check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/expr/expr_error.h"
#include "common/expr/expression_check.h"
#include "common/expr/expression_evaluation.h"

namespace kx {
namespace {

// gtest builds a new fixture for each test, so every test starts with a fresh pair. The calls take
// the number evaluator first and turn to the general one when it gives no usable answer.
class ExpressionCalls : public ::testing::Test {
protected:
    TExprEvaluator number = TExprEvaluator::Number();
    TExprEvaluator general = TExprEvaluator::General();
};

// The result is compared as text, with its case: 'Ano' is true and 'ano' is not, and 2 is false
// although it is not zero. A comparison passes because it prints as True. When both evaluators
// fail, the condition is false and no error reaches the caller.
TEST_F(ExpressionCalls, ConditionIsTrueExactlyForTheTruthTexts) {
    struct Case {
        const char* text;
        bool want;
    } cases[] = {
        {"1", true}, {"'True'", true}, {"'Yes'", true}, {"'Ano'", true}, {"'ano'", false}, {"'yes'", false},
        {"'TRUE'", false}, {"2", false}, {"0", false}, {"1>0", true}, {"1<0", false}, {"True", true},
        {"'X'<>'NULL'", true}, {"'NULL'<>'NULL'", false}, {"5>0 and 2>1", true}, {"5>0 and 2<1", false},
        // the general evaluator answers what the number evaluator cannot read
        {"copy('ab',1,1)='a'", true}, {"copy('ab',1,1)='b'", false}, {"if(1>0,1,0)", true},
        {"if(1>0,'x','y')", false},
        // neither dialect takes these
        {"sqrt(-1)", false}, {"Ano", false}, {"$COUNT>0", false}, {"", false}, {"1+", false},
    };
    for (const Case& c : cases) EXPECT_EQ(EvaluateCondition(number, general, c.text), c.want) << c.text;
}

// The flag decides what happens when neither evaluator has an answer: true gives back the text as
// written, false an empty text. sqrt(-1) goes all the way, as NAN from the first does not count
// and the second raises an error. A null result counts as no answer too, so null is kept as
// "null", while '' is a real result and stays empty.
TEST_F(ExpressionCalls, ExpressionFallsBackToTheGeneralEvaluatorThenToTheText) {
    struct Case {
        const char* text;
        bool keep;
        const char* want;
    } cases[] = {
        {"12.5*3", false, "37.5"}, {"1>0", false, "True"}, {"if(1>0;'a';'b')", false, "a"},
        {"copy('abcdef',2,3)", false, "bcd"}, {"''", true, ""},
        {"sqrt(-1)", true, "sqrt(-1)"}, {"sqrt(-1)", false, ""}, {"hello world", true, "hello world"},
        {"hello world", false, ""}, {"null", true, "null"}, {"''+null", false, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(EvaluateExpression(number, general, c.text, c.keep), c.want) << c.text;

    TExprEvaluator comma = TExprEvaluator::Number(",");
    EXPECT_EQ(EvaluateExpression(comma, general, "12,5*3", false), "37,5");
    EXPECT_EQ(EvaluateExpression(comma, general, "12.5*3", false), "37.5");  // the general one reads "."
}

// CalcNumber maps yes and no words to 1 and 0, both when they are the whole text and when they are
// the result, as with 'Ano' in quotes. It reads 1,5 as 1.5 although the number evaluator here uses
// the point.
TEST_F(ExpressionCalls, CalcNumberAndText) {
    struct Case {
        const char* text;
        const char* want;
    } numbers[] = {
        {"Ano", "1"}, {"Ne", "0"}, {"True", "1"}, {"no", "0"}, {"Yes", "1"}, {"1,5", "1.5"}, {" 2*3 ", "6"},
        {"1>0", "1"}, {"0>1", "0"}, {"'Ano'", "1"}, {"1/4", "0.25"},
    };
    for (const Case& c : numbers) EXPECT_EQ(CalcNumber(number, general, c.text), c.want) << c.text;
    // A result that is no number raises an error, so a caller never gets a made-up 0.
    for (const char* text : {"'abc'", "foo bar", "sqrt(-1)", "", "1+"})
        EXPECT_THROW(CalcNumber(number, general, text), EExprError) << text;

    // CalcText takes any kind of result, and null becomes an empty text.
    EXPECT_EQ(CalcText(number, general, "1+2"), "3");
    EXPECT_EQ(CalcText(number, general, "'a'+'b'"), "ab");
    EXPECT_EQ(CalcText(number, general, "copy('abc',1,2)"), "ab");
    EXPECT_EQ(CalcText(number, general, "null"), "");
    try {
        CalcText(number, general, "foo bar");
        ADD_FAILURE() << "no error";
    } catch (const EExprError& e) {
        EXPECT_EQ(e.Message(), "Unknown name 'foo'");  // the number evaluator's error
    }
}

// Only the number evaluator is used here. A Boolean is not taken for a number, so 1>0 comes back
// as the text True, and an empty expression gives an empty text where Evaluate would raise an
// error.
TEST_F(ExpressionCalls, NumberReadOfCalculatedControls) {
    TExprNumberRead read = ReadNumberValue(number, "1+2");
    EXPECT_TRUE(read.isNumber);
    EXPECT_EQ(read.number, 3);
    read = ReadNumberValue(number, "1>0");
    EXPECT_FALSE(read.isNumber);
    EXPECT_EQ(read.text, "True");
    read = ReadNumberValue(number, "'abc'");
    EXPECT_EQ(read.text, "abc");
    read = ReadNumberValue(number, "");
    EXPECT_FALSE(read.isNumber);
    EXPECT_EQ(read.text, "");
    TExprEvaluator comma = TExprEvaluator::Number(",");
    // The number is a double, so the decimal comma matters for reading the text but not for the
    // result.
    EXPECT_EQ(ReadNumberValue(comma, "12,5*3").number, 37.5);

    // NAN must not get through as a number, not even when it comes from a text such as 'nan'.
    for (const char* text : {"sqrt(-1)", "0/0", "'nan'"}) {
        try {
            ReadNumberValue(number, text);
            ADD_FAILURE() << text << " gave no error";
        } catch (const EExprError& e) {
            EXPECT_STREQ(e.what(), "Value=NanSign") << text;
        }
    }
    EXPECT_THROW(ReadNumberValue(number, "1+"), EExprError);
}

// The first message is the number evaluator's and the second the general one's; one Ok is enough
// for true. The lines are read as a single expression, so "1+" followed by "2" is valid. A null
// result is reported in the same words as NAN.
TEST(ExpressionCheck, OneLinePerEvaluator) {
    struct Case {
        std::vector<std::string> lines;
        bool want;
        std::vector<std::string> messages;
    } cases[] = {
        {{"1+2"}, true, {"Ok", "Ok"}},
        {{"1+"}, false,
         {"Vyjímka: Unexpected end of expression at position 3", "Vyjímka: Unexpected end of expression at position 3"}},
        {{"1+", "2"}, true, {"Ok", "Ok"}},
        {{"sqrt(-1)"}, false, {"Chyba: výsledek je NAN", "Vyjímka: Invalid floating point operation at position 1"}},
        {{"max(2;5)"}, true, {"Ok", "Vyjímka: Unexpected character ';' at position 6"}},
        {{"copy('ab',1,1)"}, true, {"Vyjímka: Unexpected character ',' at position 10", "Ok"}},
        {{"null"}, false, {"Vyjímka: Unknown name 'null' at position 1", "Chyba: výsledek je NAN"}},
    };
    for (const Case& c : cases) {
        // The old entry must be gone afterwards: the messages are replaced, not appended.
        std::vector<std::string> messages{"old"};
        EXPECT_EQ(CheckExpression(c.lines, ".", messages), c.want) << c.lines[0];
        EXPECT_EQ(messages, c.messages) << c.lines[0];
    }
    std::vector<std::string> messages;
    // The number evaluator alone makes this true, since the general one cannot read 12,5. That is
    // why just the first message is compared.
    EXPECT_TRUE(CheckExpression({"12,5*3"}, ",", messages));
    EXPECT_EQ(messages[0], "Ok");
}

}  // namespace
}  // namespace kx
