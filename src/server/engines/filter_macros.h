#pragma once
// Request macros ("$NAME=value" pairs) in a filter's SQL text. A value never
// becomes SQL text: each occurrence becomes a parameter of its own, bound
// later; inside a quoted literal the literal is split around the parameter.
#include <string>
#include <string_view>
#include <vector>

#include "common/text/param_list.h"

namespace kx {

class TIBSQL;

struct TMacroParam {
    std::string Name;   // without the colon
    std::string Value;
};

// Replaces every "$SOL_ID" by the solution number and every macro named in
// macros (name=value lines, names with "$", compared exactly) by a parameter
// MACRO_1, MACRO_2, ...; a name is matched whole, so "$A" leaves "$AB".
std::string ReplaceFilterMacros(std::string_view sql, int64_t solutionId, const StringList& macros,
                                std::vector<TMacroParam>& params);
// Binds the parameters in a prepared statement: a number as a number where
// the statement expects one, anything else as text.
void BindMacroParams(TIBSQL& sql, const std::vector<TMacroParam>& params);
// "-12", "3.5": the numbers a macro value compares as.
bool IsMacroNumber(std::string_view text);

}  // namespace kx
