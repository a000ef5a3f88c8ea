/*
 * Runs the check that fits the script's language and reads positions back out of the message
 * lines. RunCodeCheck picks the evaluator or the compiler and fills the message list;
 * MessagePosition takes one such line apart by text search, so it relies on the tag and the
 * bracketed pair standing at the front.
 */
#include "client/ui/designer/code/ufd_code_check.h"

#include <QLocale>

#include "client/core/forms/code_gen_entries.h"
#include "common/expr/expression_check.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// A whole number of the text, or nothing.
bool WholeNumber(const std::string& text, int& value) {
    const std::string trimmed = TrimWhiteSpace(text);
    // Nine characters at most keep the value within an int, the largest being 999999999.
    if (trimmed.empty() || trimmed.size() > 9) return false;
    for (char c : trimmed)
        if (!IsAsciiDigit(c) && c != '-') return false;
    try {
        value = std::stoi(trimmed);
    } catch (...) {
        // A lone "-" passes the character test but makes stoi throw.
        return false;
    }
    return true;
}

void ReplaceFirst(std::string& text, const std::string& word) {
    const size_t at = text.find(word);
    if (at != std::string::npos) text.replace(at, word.size(), " ");
}

}  // namespace

bool CanCheckLanguage(int language) { return language == 0 || language == kLanguagePascal; }

bool RunCodeCheck(int language, const std::vector<std::string>& lines, const TDesignComponents& components,
                  std::vector<std::string>& messages) {
    // Cleared before the language is looked at, so an unchecked language also leaves an empty
    // list.
    messages.clear();
    bool ok = false;
    if (language == 0)
        ok = CheckExpression(lines, QLocale::system().decimalPoint().toStdString(), messages);
    else if (language == kLanguagePascal)
        ok = CheckPascalScript(lines, components, messages);
    else
        return false;
    if (ok) messages.push_back(LangConst("STR_COMPILE_OK", "OK"));
    return ok;
}

bool MessagePosition(const std::string& messageLine, int& line, int& column) {
    std::string text = AsciiLowerCase(messageLine);
    const bool error = text.rfind("[error]", 0) == 0, hint = text.rfind("[hint]", 0) == 0;
    if (!(error || hint)) return false;
    // A line that holds both tags is refused.
    if (text.find(error ? "[hint]" : "[error]") != std::string::npos) return false;
    ReplaceFirst(text, "[error]");
    ReplaceFirst(text, "[hint]");
    text = TrimWhiteSpace(text);
    if (text.empty() || text.front() != '(') return false;
    text.erase(0, 1);
    const size_t colon = text.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!WholeNumber(text.substr(0, colon), line) || line < 0) return false;
    const std::string rest = text.substr(colon + 1);
    const size_t close = rest.find(')');
    // The column is optional: "[Error] (12:5): x" gives 12 and 5, while "(12:)" after the tag
    // still succeeds with column 0.
    if (close == std::string::npos || close == 0 || !WholeNumber(rest.substr(0, close), column)) column = 0;
    return true;
}

}  // namespace kx
