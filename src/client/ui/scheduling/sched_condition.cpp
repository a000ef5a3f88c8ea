// The scheduled task's condition: its variables, its items and its words.
#include "client/ui/scheduling/sched_condition.h"

#include <QString>

#include <algorithm>
#include <set>

#include "common/templates/filters/filter_template.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Builds what an editor of task conditions offers and puts the finished condition into words. The
// two variable functions turn a filter or a setup script into name and caption pairs, and
// SchedDescribeCondition later replaces those names by their captions. Documents that cannot be
// read do not raise an error; they only give fewer variables. Apart from the constant tables, no
// state is kept between calls.
bool NameChar(char ch) {
    return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_';
}

// The letters, digits and "_" at the start of text.
std::string LeadingName(std::string_view text) {
    // Stops at the first other character: "TOTAL>5" gives "TOTAL", and text that starts with a
    // space gives an empty name.
    size_t end = 0;
    while (end < text.size() && NameChar(text[end])) ++end;
    return std::string(text.substr(0, end));
}

}  // namespace

TSchedConditionVariables SchedFilterVariables(const std::string& filterDocument, const std::string& recordText,
                                              const std::string& recordCount) {
    TSchedConditionVariables out = {{"$FIELD1", recordText}, {"$COUNT", recordCount}};
    try {
        TFilterTemplate filter;
        filter.LoadFromStream(filterDocument, false);
        int field = 2, summary = 1;
        // Starts at 1, as the first column is already there as "$FIELD1". The two counters run
        // apart: a plain, a summary and a plain column after it give "$FIELD2", "$SUMMARY1" and
        // "$FIELD3".
        for (int i = 1; i < filter.GetColumnCount(); ++i) {
            const TFilterColumn& column = filter.GetColumn(i);
            const std::string name = column.Kind == fckSummary ? "$SUMMARY" + std::to_string(summary++)
                                                               : "$FIELD" + std::to_string(field++);
            out.push_back({name, column.Caption});
        }
    } catch (const std::exception&) {
        // Not a filter: its columns give nothing.
    }
    return out;
}

TSchedConditionVariables SchedDBSetupVariables(const std::string& scriptDocument) {
    // The set removes duplicates and sorts; since names go in upper-cased, "$total" and "$Total"
    // become one "TOTAL".
    std::set<std::string> names;
    const auto add = [&names](std::string_view text) {
        const std::string name = LeadingName(text);
        if (!name.empty()) names.insert(AsciiUpperCase(name));
    };
    // The search goes on right after each "$", so in "$$A" the first gives an empty name, which is
    // skipped, and the second gives "A".
    for (size_t at = scriptDocument.find('$'); at != std::string::npos; at = scriptDocument.find('$', at + 1))
        add(std::string_view(scriptDocument).substr(at + 1));
    // Comes after the plain search, so a script that fails to parse loses only the names of its
    // steps.
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(scriptDocument);
        for (const char* step : {"//SELECT", "//EXPRESSION"})
            for (const XmlNode& node : doc.select(step)) add(node.attr("name"));
    } catch (const std::exception&) {
        // Text that is no document still has its "$" names.
    }
    TSchedConditionVariables out;
    for (const std::string& name : names) out.push_back({"$" + name, name});
    return out;
}

// The minus is the ASCII one: the expression evaluator knows no other.
const std::vector<std::string>& SchedConditionOperators() {
    // Word operators carry their own spaces, so they do not run into the text around them, and "
    // and " and " or " match what SchedDescribeCondition looks for.
    static const std::vector<std::string> kOperators = {"+",  "-",     "*",     "/",     "()",    "^",  " div ",
                                                        " mod ", "!",   "%",     " and ", " or ", " xor ", " not ",
                                                        "=",  "<>",    "<",     "<=",    ">=",    ">"};
    return kOperators;
}

const std::vector<std::string>& SchedConditionFunctions() {
    // Semicolons and quotes mark the places of the arguments; SchedFunctionInsertion puts the
    // caret after the first "(".
    static const std::vector<std::string> kFunctions = {
        "abs()",     "round()",    "trunc()",   "max(;)",     "min(;)",    "if(;;)",     "if(,'','')",
        "sqr()",     "sqrt()",     "exp()",     "ln()",       "log10()",   "logN(;)",    "power(;)",
        "intpower(;)", "random()", "randg(;)",  "'' in ',,...'", "pos('';'')", "copy('',,)", "sin()",
        "cos()",     "tan()",      "arcsin()",  "arccos()",   "arctan()",  "arctan2(;)", "sinh()",
        "cosh()",    "tanh()",     "arcsinh()", "arccosh()",  "arctanh()", "degtorad()", "radtodeg()"};
    return kFunctions;
}

TSchedInsertion SchedFunctionInsertion(const std::string& caption, const std::string& selection) {
    // "round()" around "$COUNT" gives "round($COUNT)" with the caret at 13, its end. An empty
    // caption must not get here, as size() - 1 would wrap round.
    if (!selection.empty() && !caption.empty()) {
        const std::string text = caption.substr(0, caption.size() - 1) + selection + ")";
        return {text, static_cast<int>(QString::fromStdString(text).size())};
    }
    const size_t open = caption.find('(');
    const std::string before = open == std::string::npos ? caption : caption.substr(0, open + 1);
    // The caret counts QString's UTF-16 units, not the bytes of the std::string, so accented
    // letters do not shift it. "max(;)" puts it at 4; a caption without "(" puts it at the end.
    return {caption, static_cast<int>(QString::fromStdString(before).size())};
}

std::string SchedDescribeCondition(const std::string& condition, const TSchedConditionVariables& variables,
                                   const std::string& andText, const std::string& orText, const std::string& always) {
    if (condition.empty()) return always;
    QString text = QString::fromStdString(condition);
    // The words are replaced before the variables, so an " and " inside a caption is not
    // translated. With "Date" and "Count" as captions and "plus" as andText, "$FIELD1>5 AND
    // $COUNT<3" becomes "Date>5 plus Count<3".
    text.replace(" and ", " " + QString::fromStdString(andText) + " ", Qt::CaseInsensitive);
    text.replace(" or ", " " + QString::fromStdString(orText) + " ", Qt::CaseInsensitive);
    // Longer names first: "$FIELD12" is not "$FIELD1" followed by a 2.
    std::vector<const TSchedConditionVariable*> byLength;
    // Holds pointers into variables, which only have to last for this call.
    for (const TSchedConditionVariable& v : variables) byLength.push_back(&v);
    // Names of equal length keep the order they were given in.
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto* a, const auto* b) { return a->Name.size() > b->Name.size(); });
    for (const TSchedConditionVariable* v : byLength)
        text.replace(QString::fromStdString(v->Name), QString::fromStdString(v->Caption));
    return text.toStdString();
}

}  // namespace kx
