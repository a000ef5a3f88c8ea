// The two dialects of the expression evaluator over every operator and
// function, their faults and their bounds.
#include <gtest/gtest.h>

#include <string>

#include "common/expr/expr_error.h"
#include "common/expr/expr_evaluator.h"
#include "common/expr/expr_lexer.h"
#include "common/expr/expr_parser.h"

namespace kx {
namespace {

struct Case {
    const char* text;
    const char* want;
};

// The error is caught inside the loop, so one failing text is reported by name and the cases after
// it still run. All cases share the evaluator, so nothing left over from one may change the next.
void ExpectValues(TExprEvaluator& evaluator, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(evaluator.EvaluateText(c.text), c.want) << c.text;
        } catch (const EExprError& e) {
            ADD_FAILURE() << c.text << ": " << e.what();
        }
    }
}

// Results here fix the binding order. Power groups to the right, 2^3^2 = 2^9 = 512, and binds
// tighter than a sign, so -2^2 is -4; a factorial comes before the power, 2^3! = 2^6 = 64. mod and
// div cut towards zero: -7 mod 4 is -3 and -9 div 2 is -4.
TEST(ExprNumberDialect, Operators) {
    TExprEvaluator e = TExprEvaluator::Number();
    // Numbers print with ten significant digits, so 12345678901 loses its last one. Two texts that
    // both read as numbers compare as numbers ('10'>'9'), otherwise as text ('10'>'9x' is False).
    // With + two texts are joined, while '2'+1 is added to 3. The bytes E2 80 93 are an en dash,
    // read as a minus; the literal is split after them because the hex escape would swallow a
    // following digit.
    ExpectValues(e, {
        {"12.5*3", "37.5"}, {"1/3", "0.3333333333"}, {"2/4", "0.5"}, {".5+1", "1.5"},
        {"7-10", "-3"}, {"3\xE2\x80\x93" "1", "2"}, {"\xE2\x80\x93" "3", "-3"}, {"-(2)", "-2"}, {"+2", "2"},
        {"2^10 + 7 mod 4 - 9 div 2", "1023"}, {"-7 mod 4", "-3"}, {"-9 div 2", "-4"}, {"7.9 div 2", "3"},
        {"2^3^2", "512"}, {"-2^2", "-4"}, {"2^-1", "0.5"}, {"2^3!", "64"},
        {"5!", "120"}, {"0!", "1"}, {"3!!", "720"}, {"50%", "0.5"}, {"200%*3", "6"},
        {"#FF", "255"}, {"#ff+1", "256"}, {"1e3", "1000"}, {"2.5E-1", "0.25"},
        {"1234567890", "1234567890"}, {"12345678901", "1.23456789e+10"}, {"0.1+0.2", "0.3"},
        {"-0*1", "0"}, {"(1+2)*3", "9"}, {" 1 +\r\n 2 ", "3"},
        {"1>0", "True"}, {"1<0", "False"}, {"2>=2", "True"}, {"2<=1", "False"},
        {"1<>1", "False"}, {"1=1", "True"}, {"(1>0)+1", "2"},
        {"'abc'='abc'", "True"}, {"'abc'<'abd'", "True"}, {"'B'<'a'", "True"}, {"'a'='A'", "False"},
        {"'10'>'9'", "True"}, {"'10'>'9x'", "False"}, {"'X'<>'NULL'", "True"}, {"'NULL'<>'NULL'", "False"},
        {"'2.0'=2", "True"},
        {"5>0 and 2>1", "True"}, {"1>0 and 0", "False"}, {"0 or 2", "True"}, {"0 or 0", "False"},
        {"1 xor 1", "False"}, {"1 xor 0", "True"}, {"not 1>2", "True"}, {"not (1=1)", "False"},
        {"not not 1", "True"}, {"'true' and 'TRUE'", "True"}, {"1>0 or 1/0>1", "True"},
        {"0>1 and 1/0>1", "False"},
        {"'b' in 'a,b,c'", "True"}, {"'d' in 'a,b,c'", "False"}, {"'b' in 'a, b ,c'", "True"},
        {"2 in '1,2,3'", "True"},
        {"'a'+'b'", "ab"}, {"'a'+1.5", "a1.5"}, {"'2'+1", "3"}, {"'1'+'2'", "12"}, {"'it''s'", "it's"},
        {"''", ""}, {"'3'*2", "6"},
        {"True", "True"}, {"false", "False"},
    });
}

TEST(ExprNumberDialect, Functions) {
    TExprEvaluator e = TExprEvaluator::Number();
    // pos and copy count characters from 1, not bytes: the p in the five-byte text of the pos case
    // is the third character. copy starts at 1 when given 0 and stops at the end of the text
    // however large the count. An undefined result is the value NAN here, not an error, and
    // comparing it with > gives False.
    ExpectValues(e, {
        {"max(2;5)", "5"}, {"min(2;5)", "2"}, {"MAX(2;5)", "5"}, {"Sqrt(16)", "4"},
        {"if(1>0;'a';'b')", "a"}, {"if(0>1;'a';'b')", "b"}, {"if(1;1;1/0)", "1"}, {"if(0;1/0;2)", "2"},
        {"abs(-2.5)", "2.5"}, {"round(2.5)", "3"}, {"round(-2.5)", "-3"}, {"round(2.4)", "2"},
        {"trunc(-2.7)", "-2"}, {"sqr(3)", "9"}, {"sqrt(2)", "1.414213562"}, {"exp(0)", "1"},
        {"ln(1)", "0"}, {"log10(1000)", "3"}, {"logN(2;8)", "3"}, {"power(2;10)", "1024"},
        {"intpower(2;-2)", "0.25"}, {"pos('c';'abcd')", "3"}, {"pos('x';'abc')", "0"}, {"pos('';'abc')", "0"},
        {"pos('p';'\xC4\x8D\xC3\xA1p')", "3"}, {"copy('abcdef';2;3)", "bcd"}, {"copy('abc';0;2)", "ab"},
        {"copy('abc';3;100)", "c"}, {"copy('abc';5;1)", ""}, {"copy('abc';2;-1)", ""},
        {"copy('abc';2;1e300)", "bc"}, {"copy('\xC4\x8D\xC3\xA1p';2;1)", "\xC3\xA1"},
        {"sin(0)", "0"}, {"cos(0)", "1"}, {"tan(0)", "0"}, {"arcsin(1)", "1.570796327"},
        {"arccos(1)", "0"}, {"arctan(1)*4", "3.141592654"}, {"arctan2(1;1)", "0.7853981634"},
        {"sinh(0)", "0"}, {"cosh(0)", "1"}, {"tanh(0)", "0"}, {"arcsinh(0)", "0"}, {"arccosh(1)", "0"},
        {"arctanh(0)", "0"}, {"degtorad(180)", "3.141592654"}, {"radtodeg(pi)", "180"}, {"pi", "3.141592654"},
        {"pi()", "3.141592654"}, {"randg(2;0)", "2"},
        {"sqrt(-1)", "NAN"}, {"0/0", "NAN"}, {"arcsin(2)", "NAN"}, {"sqrt(-1)>0", "False"},
    });
}

TEST(ExprNumberDialect, RandomStaysInItsRange) {
    TExprEvaluator e = TExprEvaluator::Number();
    // A fixed seed makes the 200 rounds the same on every run.
    e.SeedRandom(7);
    for (int i = 0; i < 200; ++i) {
        const double u = e.Evaluate("random()").number;
        EXPECT_TRUE(u >= 0 && u < 1) << u;
        const double n = e.Evaluate("random(10)").number;
        // Comparing with the value cut to int shows that random(10) gives whole numbers, 0 to 9.
        EXPECT_TRUE(n >= 0 && n < 10 && n == static_cast<int>(n)) << n;
    }
    TExprEvaluator a = TExprEvaluator::Number(), b = TExprEvaluator::Number();
    a.SeedRandom(3);
    b.SeedRandom(3);
    // Equal seeds must give equal draws, and each evaluator has to keep its own generator: with a
    // shared one the second call would continue the first one's sequence.
    EXPECT_EQ(a.EvaluateText("randg(10;2)"), b.EvaluateText("randg(10;2)"));
}

// The separator holds for reading and printing alike, and also for texts used as numbers, as in
// '1,5'*2. Arguments stay separated by semicolons, so max(1,5;2,5) has two of them and gives 2,5.
TEST(ExprNumberDialect, DecimalComma) {
    TExprEvaluator e = TExprEvaluator::Number(",");
    ExpectValues(e, {
        {"12,5*3", "37,5"}, {"max(1,5;2,5)", "2,5"}, {"1/4", "0,25"}, {"'1,5'*2", "3"}, {"'1,5'=1,5", "True"},
    });
    // A point is not accepted beside the comma; callers that want both notations need the general
    // evaluator as a second try.
    EXPECT_THROW(e.Evaluate("12.5*3"), EExprError);
    EXPECT_THROW(TExprEvaluator::Number(";"), EExprError);
}

// Here the comma separates arguments, so 12,5 cannot be a number, and results carry up to fifteen
// significant digits. A null operand makes the whole result null, for text as for numbers:
// 'a'+null prints as nothing.
TEST(ExprGeneralDialect, ValuesAndNull) {
    TExprEvaluator e = TExprEvaluator::General();
    ExpectValues(e, {
        {"copy('abcdef',2,3)", "bcd"}, {"max(2,5)", "5"}, {"if(1>0,'a','b')", "a"}, {"12.5*3", "37.5"},
        {"1/3", "0.333333333333333"}, {"1>0", "True"}, {"copy('ab',1,1)='a'", "True"},
        {"3\xE2\x80\x93" "1", "2"}, {"2^10 + 7 mod 4 - 9 div 2", "1023"}, {"'b' in 'a,b,c'", "True"},
        {"pos('c','abc')", "3"}, {"logN(2,8)", "3"}, {"null", ""}, {"null+1", ""}, {"'a'+null", ""},
    });
    // EvaluateText prints null and the empty text alike, so the value itself has to be asked.
    EXPECT_TRUE(e.Evaluate("null").IsNull());
    EXPECT_TRUE(e.Evaluate("-null").IsNull());
    EXPECT_TRUE(e.Evaluate("sqrt(null)").IsNull());
    // Comparison is the exception to null spreading: null equals the empty text and the answer is
    // a true value, not null.
    EXPECT_EQ(e.Evaluate("null=''").number, 1);
    EXPECT_EQ(e.Evaluate("1>0").kind, TExprKind::Boolean);
    // Where the number dialect returns NAN, for sqrt(-1) and 0/0, this one raises an error.
    // Callers can rely on that to tell a failed calculation from a result.
    for (const char* text : {"max(2;5)", "#FF", "sqrt(-1)", "0/0", "12,5"})
        EXPECT_THROW(e.Evaluate(text), EExprError) << text;
    EXPECT_THROW(TExprEvaluator::Number().Evaluate("null"), EExprError);
}

// Every fault is an EExprError with the character where it was found.
TEST(ExprFaults, OneErrorClassWithThePosition) {
    // Positions count characters from 1, and 0 stands for an expression with nothing in it. In the
    // case ending in +x the x is character 6 though it is byte 8. A text that ends too soon is
    // reported one past its last character, 3 for "1+". An operator's fault points at the
    // operator, too few arguments at the function's name, too many at the first surplus argument.
    struct Fault {
        const char* text;
        const char* message;
        size_t position;
    } faults[] = {
        {"", "Expression is empty", 0},
        {"   ", "Expression is empty", 0},
        {"1+", "Unexpected end of expression", 3},
        {"(1", "Unexpected end of expression", 3},
        {"1)", "Unexpected ')'", 2},
        {"1 2", "Unexpected '2'", 3},
        {"12 + foo(1)", "Unknown name 'foo'", 6},
        {"'\xC4\x8D\xC3\xA1'+x", "Unknown name 'x'", 6},
        {"max(1)", "Too few arguments for 'max'", 1},
        {"max(1;2;3)", "Too many arguments for 'max'", 9},
        {"pi(1)", "Too many arguments for 'pi'", 4},
        {"sqrt", "'(' expected after 'sqrt'", 5},
        {"'abc", "Unterminated text", 1},
        {"1/0", "Division by zero", 2},
        {"5 mod 0", "Division by zero", 3},
        {"exp(1000)", "Floating point overflow", 1},
        {"10^400", "Floating point overflow", 3},
        {"intpower(10;400)", "Floating point overflow", 1},
        {"171!", "A whole number from 0 to 170 expected", 4},
        {"2.5!", "A whole number from 0 to 170 expected", 4},
        {"(-1)!", "A whole number from 0 to 170 expected", 5},
        {"$A+1", "Unexpected character '$'", 1},
        {"'a'*2", "'a' is not a number", 4},
        {"'x' and 1", "'x' is not a Boolean", 5},
        {"and 1", "Unexpected 'and'", 1},
        {"not", "Unexpected end of expression", 4},
        {"#", "Hexadecimal digits expected", 1},
        {"#FFFFFFFFFFFFFFFF", "Hexadecimal number too long", 1},
        {"1e999", "Number out of range", 1},
        {"2x", "Unexpected character 'x'", 2},
        {"if(1;2)", "Unexpected ')'", 7},
        {"randg(0;-1)", "randg needs a finite mean and a deviation of 0 or more", 1},
        {"random(0)", "A whole number from 1 to 2147483647 expected", 1},
        {"copy('ab',1,1)", "Unexpected character ','", 10},
        {"\xE2\x82\xAC", "Unexpected character '\xE2\x82\xAC'", 1},
    };
    // One evaluator goes through all the faults, so a failed text must leave nothing behind that
    // changes the next error.
    TExprEvaluator e = TExprEvaluator::Number();
    for (const Fault& f : faults) {
        try {
            e.Evaluate(f.text);
            ADD_FAILURE() << f.text << " gave no error";
        } catch (const EExprError& error) {
            // Message holds the bare text; what() adds the position to it, which is why the two
            // are compared separately.
            EXPECT_EQ(error.Message(), f.message) << f.text;
            EXPECT_EQ(error.Position(), f.position) << f.text;
        }
    }
}

// No text makes the evaluator overflow its stack, run without end or
// allocate without limit: each bound gives its error at once.
TEST(ExprFaults, BoundsGiveErrors) {
    TExprEvaluator e = TExprEvaluator::Number();
    auto repeated = [](const std::string& part, size_t n) {
        std::string s;
        for (size_t i = 0; i < n; ++i) s += part;
        return s;
    };
    // Each text nests by another route: brackets, signs, not, the right-grouping power, function
    // arguments and the branches of if. A route that did not count its depth would recurse 10000
    // levels.
    const std::string deep[] = {
        repeated("(", 10000) + "1" + repeated(")", 10000),
        repeated("-", 10000) + "1",
        repeated("not ", 10000) + "1",
        "2" + repeated("^2", 10000),
        repeated("max(1;", 10000) + "1" + repeated(")", 10000),
        repeated("if(1;", 10000) + "1" + repeated(";0)", 10000),
    };
    for (const std::string& text : deep) {
        try {
            e.Evaluate(text);
            ADD_FAILURE() << text.substr(0, 20) << " gave no error";
        } catch (const EExprError& error) {
            EXPECT_EQ(error.Message(), "Expression nested deeper than 100 levels") << text.substr(0, 20);
        }
    }
    // Nesting within the bound still works.
    EXPECT_EQ(e.EvaluateText(repeated("(", kMaxExprDepth - 1) + "7" + repeated(")", kMaxExprDepth - 1)), "7");

    // Either half is within the limit for texts; joined, the two are 262146 bytes, two over. The
    // error must therefore come from the + and not from reading the literals.
    const std::string half(kMaxExprTextLength / 2 + 1, 'a');
    try {
        e.Evaluate("'" + half + "'+'" + half + "'");
        ADD_FAILURE() << "a long text was made";
    } catch (const EExprError& error) {
        EXPECT_EQ(error.Message(), "Text longer than 262144 bytes");
    }
    // The quotes put this expression two bytes over the longest input accepted.
    EXPECT_THROW(e.Evaluate("'" + std::string(kMaxExpressionLength, 'a') + "'"), EExprError);
    // 170! is about 7.26e306 and the largest factorial a double can hold, so the bound of 170 must
    // still let it through.
    EXPECT_EQ(e.EvaluateText("170!>1e306"), "True");
    EXPECT_THROW(e.Evaluate("3!!!"), EExprError);  // 720! is refused, not computed
}

}  // namespace
}  // namespace kx
