#pragma once
// The scheduled task's condition as the editor offers it: the variables that
// the task's filter or database setup template gives, the operators,
// functions and constant of the condition's expressions, what choosing one
// of them puts into the text, and the condition in words.
#include <string>
#include <vector>

namespace kx {

struct TSchedConditionVariable {
    std::string Name;  // with its "$"
    std::string Caption;
};
using TSchedConditionVariables = std::vector<TSchedConditionVariable>;

// A filter task: "$FIELD1" (recordText), "$COUNT" (recordCount), then one per
// output column of the filter's COLUMNS: "$SUMMARY1", ... for its SUMMARY
// columns and "$FIELD2", ... for the others, captioned with the column's
// text. Nothing but the first two for a document that is no filter.
TSchedConditionVariables SchedFilterVariables(const std::string& filterDocument, const std::string& recordText,
                                              const std::string& recordCount);
// A database setup task: every name the script uses after a "$" or as the
// name of a SELECT or EXPRESSION step, upper-cased, each once, sorted.
TSchedConditionVariables SchedDBSetupVariables(const std::string& scriptDocument);

const std::vector<std::string>& SchedConditionOperators();
const std::vector<std::string>& SchedConditionFunctions();
inline constexpr const char* kSchedConditionConstant = "pi";

// What choosing an item puts in place of the selection, and where the caret
// then stands within it.
struct TSchedInsertion {
    std::string Text;
    int Caret = 0;
};
// A function's caption with the caret inside its parentheses, or, around a
// selection, the caption without its last character, the selection and ")".
TSchedInsertion SchedFunctionInsertion(const std::string& caption, const std::string& selection);

// The condition with " and " / " or " (any case) as the language says them
// and each variable by its caption; always for an empty condition.
std::string SchedDescribeCondition(const std::string& condition, const TSchedConditionVariables& variables,
                                   const std::string& andText, const std::string& orText, const std::string& always);

}  // namespace kx
