/*
 * Turns an expression or a pattern into the line of text shown as its result, and loads and saves
 * the tester's inputs. Parameters are first put into the expression as plain text by
 * SubstituteParams, and the finished text then goes to EvaluatorResultText with the evaluator the
 * caller chose. Evaluation errors come back as result text, not as exceptions. Settings go through
 * an ini document that is read again before each save.
 */
#include "client/core/schema/expression_tester.h"

#include <cctype>
#include <filesystem>
#include <typeinfo>

#include "client/core/forms/data_mapping_rules.h"
#include "common/expr/expr_error.h"
#include "common/expr/expr_evaluator.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx {

namespace expr_tester {

std::string Trim(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return std::string(text.substr(b, e - b));
}

// The search goes on behind the inserted value, so a value that contains the searched text isn't
// replaced again and the loop ends. The searched text must not be empty.
void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
}

// Compares the whole text without regard to case: "NaN" and "nan" match, "-nan" doesn't.
bool IsNan(const std::string& result) {
    std::string upper;
    for (char c : result) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == "NAN";
}

}  // namespace expr_tester

std::string SubstituteParams(std::string text, const TExprParams& params) {
    // Later rows also see text inserted by earlier ones. With a=":b" and b="2", ":a+1" becomes
    // ":b+1" and then "2+1"; with the rows swapped it would stay at ":b+1".
    for (const auto& [name, value] : params) {
        const std::string trimmed = expr_tester::Trim(name);
        if (!trimmed.empty()) expr_tester::ReplaceAll(text, ":" + trimmed, value);
    }
    return text;
}

std::string EvaluatorResultText(TExprEvaluator& evaluator, std::string_view text, bool nullIsNan) {
    try {
        const TExprValue value = evaluator.Evaluate(text);
        const std::string result = evaluator.ToText(value);
        // The null check is needed besides the text check, because a null result need not read as
        // "nan". Without nullIsNan an empty result is reported as "Ok: " with nothing after it.
        if (expr_tester::IsNan(result) || (nullIsNan && (value.IsNull() || result.empty())))
            return "Chyba: výsledek je NAN";
        return "Ok: " + result;
    } catch (const EExprError& e) {
        // Expression errors show only their message. Other standard exceptions are reported below
        // with their type name as well.
        return std::string("Vyjímka: ") + e.what();
    } catch (const std::exception& e) {
        return std::string("Neočekávaná vyjímka: ") + typeid(e).name() + ", " + e.what();
    }
}

std::string RegexResultText(std::string_view sample, std::string_view pattern) {
    // The sample is checked first, so with both empty the user is asked for the sample.
    if (sample.empty()) return "Zadejte Vstupní text";
    if (pattern.empty()) return "Zadejte Regulární výraz";
    // MatchValueRule takes the pattern first, the reverse of this function's own order. Its error
    // is looked at before matched, so a failed pattern isn't shown as "False".
    const TRuleMatch match = MatchValueRule(pattern, sample);
    if (!match.error.empty()) return "Vyjímka: " + match.error;
    return match.matched ? "Ok: True" : "Ok: False";
}

// Line breaks are removed without putting a space in their place, so "ab", a line break and "cd"
// are stored as "abcd". Spaces inside the pattern stay.
std::string RegexForStorage(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return expr_tester::Trim(out);
}

// Splits at each comma and then at the first "=" of a part. "a=1=2,,b" gives a with "1=2" and b
// with an empty value; the empty part is skipped. Names aren't trimmed here, SubstituteParams does
// that.
TExprParams ParseParamList(std::string_view list) {
    TExprParams params;
    size_t start = 0;
    // start may equal the size after a trailing comma; that last part is empty and adds nothing,
    // and the next step ends the loop.
    while (start <= list.size() && !list.empty()) {
        size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view pair = list.substr(start, end - start);
        if (!pair.empty()) {
            const size_t eq = pair.find('=');
            params.emplace_back(std::string(pair.substr(0, eq)),
                                eq == std::string_view::npos ? std::string() : std::string(pair.substr(eq + 1)));
        }
        start = end + 1;
    }
    return params;
}

std::string ExprTesterSettingsFile() {
    return (std::filesystem::path(ClientFolders().DesktopsFolder) / "frmExpressionEval.cfg").string();
}

TExprTesterSettings LoadExprTesterSettings(const std::string& fileName) {
    TExprTesterSettings settings;
    const TIniDocument ini = TIniDocument::Load(fileName);
    settings.Params = ini.ReadSectionValues("PARAMS");
    settings.Expression = ini.ReadString("EXPRESSION", "EXPR", "");
    settings.Calc1 = ini.ReadString("EXPRESSION", "CALC_1", "0") == "1";
    settings.Calc2 = ini.ReadString("EXPRESSION", "CALC_2", "0") == "1";
    return settings;
}

void SaveExprTesterSettings(const std::string& fileName, const TExprTesterSettings& settings) {
    // The existing file is loaded first so that its other sections survive the save. PARAMS is
    // then erased, as rows deleted in the window would otherwise remain in the file.
    TIniDocument ini = TIniDocument::Load(fileName);
    ini.EraseSection("PARAMS");
    for (const auto& [name, value] : settings.Params)
        if (!expr_tester::Trim(name).empty()) ini.WriteString("PARAMS", name, value);
    ini.WriteString("EXPRESSION", "EXPR", settings.Expression);
    ini.WriteString("EXPRESSION", "CALC_1", settings.Calc1 ? "1" : "0");
    ini.WriteString("EXPRESSION", "CALC_2", settings.Calc2 ? "1" : "0");
    // The folder may not exist yet at the first save, so it is created before the file is written.
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    ini.Save(fileName);
}

}  // namespace kx
