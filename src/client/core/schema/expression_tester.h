#pragma once
// What the expression tester window computes: parameters put into the
// expression text, the result lines of the two evaluators and of a regular
// expression tried on a sample, and its settings file.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

class TExprEvaluator;

using TExprParams = std::vector<std::pair<std::string, std::string>>;

// Every ":" + trimmed name (rows with a blank name skipped) becomes the
// row's value, rows in order, each on the result of the one before.
std::string SubstituteParams(std::string text, const TExprParams& params);

// "Ok: <result>", "Chyba: výsledek je NAN" or "Vyjímka: <message>".
// nullIsNan: an empty or null result counts as not-a-number (general dialect).
std::string EvaluatorResultText(TExprEvaluator& evaluator, std::string_view text, bool nullIsNan);

// "Ok: True"/"Ok: False"; "Vyjímka: " with the message of a pattern that
// does not compile or exceeds the match limits; the prompts when the sample
// or the pattern is empty.
std::string RegexResultText(std::string_view sample, std::string_view pattern);

// A pattern as the editors store it: line breaks taken out, trimmed.
std::string RegexForStorage(std::string_view text);

// "name=value,name=value" as handed to the tester.
TExprParams ParseParamList(std::string_view list);

struct TExprTesterSettings {
    TExprParams Params;
    std::string Expression;
    bool Calc1 = false, Calc2 = false;
};

// frmExpressionEval.cfg in the user's desktop folder.
std::string ExprTesterSettingsFile();
// Missing file or keys: no parameters, empty expression, both off.
TExprTesterSettings LoadExprTesterSettings(const std::string& fileName);
// Rewrites PARAMS with the rows whose name is not blank, and EXPRESSION.
void SaveExprTesterSettings(const std::string& fileName, const TExprTesterSettings& settings);

}  // namespace kx
