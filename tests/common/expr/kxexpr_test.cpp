// The test program kxexpr: its modes, the decimal separator option, UTF-8
// texts and its errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// The list is taken by value because the program, KX_KXEXPR, is put in front of the arguments.
ProcessResult KxExpr(std::vector<std::string> args) {
    args.insert(args.begin(), KX_KXEXPR);
    return RunProcess(args);
}

// The same text can print differently by mode: sqrt(-1) gives NAN for number and a blank line for
// expression. A blank line is a result with exit code 0, as is the "0" of a condition that cannot
// be evaluated.
TEST(KxExpr, PrintsTheResultOfEachMode) {
    struct Case {
        std::vector<std::string> args;
        const char* output;
    } cases[] = {
        {{"number", "12.5*3"}, "37.5\n"},
        {{"--decimal", ",", "number", "12,5*3"}, "37,5\n"},
        {{"number", "#FF"}, "255\n"},
        {{"number", "max(2;5)"}, "5\n"},
        {{"number", "1>0"}, "True\n"},
        {{"number", "3\xE2\x80\x93" "1"}, "2\n"},
        {{"number", "sqrt(-1)"}, "NAN\n"},
        {{"general", "copy('abcdef',2,3)"}, "bcd\n"},
        {{"general", "copy('\xC4\x8D\xC3\xA1p',2,1)"}, "\xC3\xA1\n"},
        {{"general", "null"}, "\n"},
        {{"expression", "copy('abcdef',2,3)"}, "bcd\n"},
        {{"expression", "sqrt(-1)"}, "\n"},
        {{"condition", "'Ano'"}, "1\n"},
        {{"condition", "'ano'"}, "0\n"},
        {{"condition", "copy('ab',1,1)='a'"}, "1\n"},
        {{"condition", "no such thing"}, "0\n"},
        {{"calc-number", "Ano"}, "1\n"},
        {{"calc-number", "Ne"}, "0\n"},
        {{"calc-number", "1,5"}, "1.5\n"},
        {{"number-read", "2*3"}, "6\n"},
        {{"--decimal", ",", "number-read", "1/4"}, "0,25\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = KxExpr(c.args);
        // The output is added to the message because it holds the program's own error text when
        // the code is not 0.
        EXPECT_EQ(r.exitCode, 0) << c.args.back() << ": " << r.output;
        EXPECT_EQ(r.output, c.output) << c.args.back();
    }
}

// kxexpr writes its errors to standard error, so the output compared here has to include that
// stream. In the nested case the first 100 brackets are accepted and the 101st is refused, hence
// position 101.
TEST(KxExpr, ReportsErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* output;
    } cases[] = {
        {{"number-read", "sqrt(-1)"}, "error: Value=NanSign\n"},
        {{"number", "1+"}, "error: Unexpected end of expression at position 3\n"},
        {{"number", std::string(10000, '(') + "1" + std::string(10000, ')')},
         "error: Expression nested deeper than 100 levels at position 101\n"},
        {{"calc-number", "'abc'"}, "error: 'abc' is not a number\n"},
        {{"--decimal", ";", "number", "1"}, "error: Decimal separator must be '.' or ','\n"},
    };
    for (const Case& c : cases) {
        const ProcessResult r = KxExpr(c.args);
        // Exit code 1 also tells a reported error from a crash, which matters for the 10000
        // brackets.
        EXPECT_EQ(r.exitCode, 1) << c.args.back().substr(0, 20);
        EXPECT_EQ(r.output, c.output) << c.args.back().substr(0, 20);
    }
    // The first two have too few arguments and fail before anything is evaluated; "square" fails
    // after no mode has matched.
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"number"}, {"square", "1"}}) {
        const ProcessResult r = KxExpr(args);
        EXPECT_EQ(r.exitCode, 1);
        // rfind with position 0 can match only at the start, so this is a test for a prefix.
        EXPECT_EQ(r.output.rfind("error: usage: kxexpr", 0), 0u) << r.output;
    }
}

}  // namespace
}  // namespace kx::test
