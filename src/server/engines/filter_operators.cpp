/*
 * Builds the comparison part of a filter condition from the item's operator and input fields.
 * ConditionValueSQL is the usual entry: it asks OperatorToSQL for the operator and leaves the
 * parameters to OperatorWithInputs. Parameter names carry the condition number c and the input
 * number, so whoever binds the values must form the same names.
 */
#include "server/engines/filter_operators.h"

#include <utility>

#include "server/engines/filter_dates.h"

namespace kx {

namespace {

// Counts n down at each field of the wanted kind: among operator, input, input, the second input
// is found at index 2. An n below 1 finds nothing.
int NthFieldOfKind(const TConditionItem& item, uint8_t kind, int n) {
    for (size_t i = 0; i < item.Fields.size(); ++i)
        if (item.Fields[i].Kind == kind && --n == 0) return static_cast<int>(i);
    return -1;
}

// The key k is an input number or, for the end of a day range, "d" and the number.
std::string Param(int c, std::string_view k, bool asText) {
    const std::string p = ":INPUT_" + std::to_string(c) + "_" + std::string(k);
    return asText ? "cast(" + p + " as varchar(4096))" : p;
}

}  // namespace

int OperatorFieldIndex(const TConditionItem& item, int n) { return NthFieldOfKind(item, cfkOperator, n); }
int InputFieldIndex(const TConditionItem& item, int n) { return NthFieldOfKind(item, cfkInput, n); }

std::string OperatorName(const TConditionItem& item, int n) {
    const int i = OperatorFieldIndex(item, n);
    return i < 0 ? std::string() : item.Fields[i].Key;
}

std::string OperatorToSQL(const TConditionItem& item, int n) {
    static const std::pair<const char*, const char*> kOperators[] = {
        {"", "containing"},           {"CONTAINING", "containing"},   {"EMPTY", "is null"},
        {"EQUAL", "="},               {"GRATER_EQUAL", ">="},         {"GREATER", ">"},
        {"LIKE", "like"},             {"LOWER", "<"},                 {"LOWER_EQUAL", "<="},
        {"NOT_CONTAINING", "not containing"}, {"NOT_EMPTY", "is not null"}, {"NOT_EQUAL", "!="},
        {"NOT_LIKE", "not like"},     {"NOT_STARTING", "not starting with"}, {"STARTING", "starting with"},
        {"BETWEEN", "between"},       {"NOT_BETWEEN", "not between"}, {"IN", "in"},
        {"NOT_IN", "not in"}};
    // A missing operator and an unknown key both give "=", but a present operator with an empty
    // key gives "containing".
    if (OperatorFieldIndex(item, n) < 0) return "=";
    const std::string name = OperatorName(item, n);
    for (const auto& [key, sql] : kOperators)
        if (name == key) return sql;
    return "=";
}

bool IsEmptinessOperator(std::string_view sql) { return sql == "is null" || sql == "is not null"; }

void GetInputCast(const TConditionItem& item, int n, std::string& prefix, std::string& suffix) {
    prefix.clear();
    suffix.clear();
    const int i = InputFieldIndex(item, n);
    if (i < 0) return;
    // Values above 8 count as 0; of the rest only 1 and 2 lead to a cast.
    const uint8_t storedAs = item.Fields[i].StoredAs > 8 ? 0 : item.Fields[i].StoredAs;
    if (storedAs == 1) suffix = " as integer) ";
    if (storedAs == 2) suffix = " as float) ";
    if (!suffix.empty()) prefix = "cast(";
}

std::string InputParamName(int c, int n) { return "INPUT_" + std::to_string(c) + "_" + std::to_string(n); }

std::string OperatorWithInputs(const TConditionItem& item, int c, int n, bool asText) {
    const std::string op = OperatorToSQL(item, n);
    const std::string pn = Param(c, std::to_string(n), asText);
    if (op == "between" || op == "not between")
        return op + " " + pn + " and " + Param(c, std::to_string(n + 1), asText);
    // Equality with a range becomes an interval: "=" on input 1 of condition 0 gives "between
    // :INPUT_0_1 and :INPUT_0_d1", so the "d" parameter has to be bound as well.
    if (op == "=" || op == "!=") {
        const int o = OperatorFieldIndex(item, n);
        const bool next = o >= 0 && o + 1 < static_cast<int>(item.Fields.size()) &&
                          item.Fields[o + 1].Kind == cfkInput;
        if (next && (item.Fields[o + 1].StoredAs == 3 || IsDayRangeKeyword(item.Fields[o + 1].Text))) {
            const std::string end = Param(c, "d" + std::to_string(n), asText);
            return std::string(op == "!=" ? "not " : "") + "between " + pn + " and " + end;
        }
    }
    if (op == "in" || op == "not in") {
        std::string text = op + " (";
        const int o = OperatorFieldIndex(item, n);
        int k = n;
        // Takes the inputs that directly follow the operator and stops at the first field of
        // another kind. Two inputs from n=1 give "in ( :INPUT_0_1,  :INPUT_0_2)" once the last
        // comma and blank are cut.
        for (size_t i = o + 1; o >= 0 && i < item.Fields.size() && item.Fields[i].Kind == cfkInput; ++i)
            text += " " + Param(c, std::to_string(k++), asText) + ", ";
        if (k > n) text.resize(text.size() - 2);
        return text + ")";
    }
    return op + " " + pn;
}

std::string ConditionValueSQL(const TConditionItem& item, int c, bool asText) {
    const std::string op = OperatorToSQL(item, 1);
    // These operators name no parameter, so there is no input to bind.
    if (IsEmptinessOperator(op)) return op;
    return OperatorWithInputs(item, c, 1, asText);
}

}  // namespace kx
