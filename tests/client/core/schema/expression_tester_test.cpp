// The expression tester's computations and settings file.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "client/core/schema/expression_tester.h"
#include "common/expr/expr_evaluator.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Checks the tester's regular expression trial, parameter substitution, expression evaluation and
// settings file. Outcomes come back as display strings, so a failure is recognised by its prefix
// and not by an exception. Two tests lean on outside programs: evaluator results are compared with
// the kxexpr tool next to the test binary, and the saved settings are read by Python where it is
// installed.
const char* kEmail =
    R"(^([0-9a-zA-Z]([-.\w]*[0-9a-zA-Z])*@([0-9a-zA-Z][-\w]*[0-9a-zA-Z]\.)+[a-zA-Z]{2,9})$)";

TEST(ExpressionTester, RegexResults) {
    EXPECT_EQ(RegexResultText("jan.novak@firma.cz", kEmail), "Ok: True");
    EXPECT_EQ(RegexResultText("ab@cd.cz", kEmail), "Ok: True");
    // The sample pattern wants two characters in every domain label.
    EXPECT_EQ(RegexResultText("a@b.cz", kEmail), "Ok: False");
    EXPECT_EQ(RegexResultText("a@b", kEmail), "Ok: False");
    // An empty text or pattern is answered with a prompt to fill it in, without a match result.
    EXPECT_EQ(RegexResultText("", kEmail), "Zadejte Vstupní text");
    EXPECT_EQ(RegexResultText("x", ""), "Zadejte Regulární výraz");
    // Searching backwards from position 0 is a test for the prefix. The unclosed parenthesis must
    // end up as text and not escape as an exception.
    EXPECT_EQ(RegexResultText("x", "(").rfind("Vyjímka: ", 0), 0u);
    // Catastrophic backtracking ends at the match limits instead of freezing.
    const std::string result = RegexResultText(std::string(40, 'a') + "b", "(a+)+$");
    // Nested repeats can split forty letters in exponentially many ways. Both a plain no match and
    // a reported exception are accepted, as long as the call returns.
    EXPECT_TRUE(result == "Ok: False" || result.rfind("Vyjímka: ", 0) == 0) << result;
    const std::string nested = RegexResultText(std::string(40, 'a') + "b", "^(a|aa|a?a)+(?!x)$");
    EXPECT_TRUE(nested == "Ok: False" || nested.rfind("Vyjímka: ", 0) == 0) << nested;
    // Line breaks inside the pattern are dropped and the outer blanks trimmed.
    EXPECT_EQ(RegexForStorage(" ^a\r\nb$ \n"), "^ab$");
}

TEST(ExpressionTester, ParametersReplaceInRowOrder) {
    // Rows are applied one after another, so a replaces the start of :ab before the row for ab is
    // reached. A longer name has to come before its own prefix.
    EXPECT_EQ(SubstituteParams(":ab", {{"a", "1"}, {"ab", "2"}}), "1b");
    // Names are trimmed and each occurrence is replaced. A blank name is skipped; otherwise it
    // would hit the lone colon before y.
    EXPECT_EQ(SubstituteParams(":x+:x*: y", {{" x ", "3"}, {"  ", "9"}}), "3+3*: y");
    // Only the first equals sign splits an item, so b keeps x=2. Empty items are dropped, and a
    // name without a sign gets an empty value.
    EXPECT_EQ(ParseParamList("a=1,b=x=2,,c"), (TExprParams{{"a", "1"}, {"b", "x=2"}, {"c", ""}}));
    EXPECT_TRUE(ParseParamList("").empty());
}

// Finds the tool through /proc, so this needs Linux. The text is put between single quotes to keep
// * and > from the shell, and so must not contain one itself.
std::string RunTool(const std::string& dialect, const std::string& text) {
    const auto tool = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "kxexpr";
    // This text matches no result, so a missing tool makes the comparison fail instead of passing
    // unnoticed.
    if (!std::filesystem::exists(tool)) return "(no tool)";
    const std::string cmd = "'" + tool.string() + "' " + dialect + " '" + text + "' 2>&1";
    // Closes the process on every way out; a failed popen leaves a null pointer, which the loop
    // below checks.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    std::string out;
    std::array<char, 256> buffer{};
    while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST(ExpressionTester, ResultsMatchTheEvaluatorTool) {
    TExprEvaluator number = TExprEvaluator::Number(".");
    TExprEvaluator general = TExprEvaluator::General();
    for (const std::string text : {"1+2*3", "#FF+1", "10/4", "2>1"}) {
        EXPECT_EQ(EvaluatorResultText(number, text, false), "Ok: " + RunTool("number", text)) << text;
    }
    for (const std::string text : {"1+2*3", "10/4"}) {
        EXPECT_EQ(EvaluatorResultText(general, text, true), "Ok: " + RunTool("general", text)) << text;
    }
    // Dividing zero by zero and evaluating null both end as NaN, which is reported as an error,
    // while broken syntax is reported as an exception.
    EXPECT_EQ(EvaluatorResultText(number, "0/0", false), "Chyba: výsledek je NAN");
    EXPECT_EQ(EvaluatorResultText(general, "null", true), "Chyba: výsledek je NAN");
    EXPECT_EQ(EvaluatorResultText(number, "1+", false).rfind("Vyjímka: ", 0), 0u);
}

TEST(ExpressionTester, SettingsFileRoundTripsAndPythonReadsIt) {
    test::TempDir dir;
    const std::string file = (dir / "desk" / "frmExpressionEval.cfg").string();
    // Loading a file that does not exist gives the defaults. The desk directory does not exist
    // either, so saving has to create it.
    EXPECT_EQ(LoadExprTesterSettings(file).Expression, "");
    TExprTesterSettings settings;
    // The row with a blank name is dropped on saving, which is why two parameters come back.
    settings.Params = {{"a", "1"}, {"  ", "lost"}, {"rate", "2.5"}};
    settings.Expression = ":a+:rate";
    settings.Calc1 = true;
    SaveExprTesterSettings(file, settings);

    const TExprTesterSettings back = LoadExprTesterSettings(file);
    EXPECT_EQ(back.Params, (TExprParams{{"a", "1"}, {"rate", "2.5"}}));
    EXPECT_EQ(back.Expression, ":a+:rate");
    EXPECT_TRUE(back.Calc1);
    EXPECT_FALSE(back.Calc2);

    // Placed after the round trip, so those checks run without Python too.
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // Interpolation is off so that a percent sign would be read literally. The flags are stored as
    // 1 and 0.
    const std::string check =
        "python3 -c \"import configparser,sys; c=configparser.ConfigParser(interpolation=None); "
        "c.optionxform=str; c.read(sys.argv[1]); "
        "sys.exit(0 if (c['PARAMS']['rate'], c['EXPRESSION']['EXPR'], c['EXPRESSION']['CALC_1'], "
        "c['EXPRESSION']['CALC_2']) == ('2.5', ':a+:rate', '1', '0') else 1)\" '" + file + "'";
    EXPECT_EQ(std::system(check.c_str()), 0);
}

}  // namespace
}  // namespace kx
