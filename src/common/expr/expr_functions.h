#pragma once
// The functions and named constants of the evaluator. "if" is not here: the
// parser evaluates only the branch it takes.
#include <cstddef>
#include <string_view>

#include "common/expr/expr_ops.h"
#include "common/expr/expr_value.h"

namespace kx {

inline constexpr int kMaxExprArguments = 3;

struct TExprCall {
    TExprOps& ops;
    const TExprValue* args;
    int count;
    size_t pos;  // of the function's name, for errors

    double Number(int i) const { return ops.ToNumber(args[i], pos); }
};

struct TExprFunction {
    std::string_view name;  // lower case
    int minArguments;
    int maxArguments;
    // A number function (every argument a number): a null argument gives null.
    bool numeric;
    TExprValue (*body)(TExprCall& call);
};

// The function of that name in any letter case, or null. Functions without
// arguments (pi, true, false, random) may be written without parentheses.
const TExprFunction* FindExprFunction(std::string_view name);

// Runs a function on its arguments.
TExprValue CallExprFunction(const TExprFunction& function, TExprCall& call);

}  // namespace kx
