#pragma once
// Recursive descent over an expression text that computes as it reads: no
// tree is built. A branch that is not taken (the other arm of "if", the
// right side of a decided "and" or "or") is read for its syntax only.
//
// Precedence, loosest first: or xor; and; not; comparisons and "in"; + -;
// * / div mod; unary + -; ^ (right to left); postfix ! %.
#include <string_view>

#include "common/expr/expr_ops.h"
#include "common/expr/expr_value.h"

namespace kx {

// The deepest nesting of parentheses, arguments and prefix operators.
inline constexpr int kMaxExprDepth = 100;

// The value of the whole text; raises EExprError with the 1-based byte
// position of the fault.
TExprValue ParseExpression(std::string_view text, TExprOps& ops);

}  // namespace kx
