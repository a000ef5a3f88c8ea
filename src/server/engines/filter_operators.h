#pragma once
// Operators and inputs of one filter condition item as SQL text: the part
// that follows the tested expression ("between :INPUT_0_1 and :INPUT_0_2").
// The values themselves are never written: each input is a named parameter.
#include <string>
#include <string_view>

#include "common/templates/filters/filter_template.h"

namespace kx {

// The SQL text of the n-th operator (from 1); "=" when there is none.
std::string OperatorToSQL(const TConditionItem& item, int n);
// The n-th operator's name (its key), empty when missing.
std::string OperatorName(const TConditionItem& item, int n);
bool IsEmptinessOperator(std::string_view sql);
// The cast around a tested expression so that a stored text compares as the
// n-th input's number: "cast(" and " as integer) " or " as float) ".
void GetInputCast(const TConditionItem& item, int n, std::string& prefix, std::string& suffix);
std::string InputParamName(int c, int n);
std::string OperatorWithInputs(const TConditionItem& item, int c, int n, bool asText = false);
// "is null"/"is not null" alone, else the first operator with its inputs.
std::string ConditionValueSQL(const TConditionItem& item, int c, bool asText = false);
// Field positions inside the item (-1 when missing).
int OperatorFieldIndex(const TConditionItem& item, int n);
int InputFieldIndex(const TConditionItem& item, int n);

}  // namespace kx
