#include "common/expr/expr_error.h"

namespace kx {
namespace {

std::string WithPosition(const std::string& message, size_t position) {
    if (position == 0) return message;
    return message + " at position " + std::to_string(position);
}

}  // namespace

EExprError::EExprError(const std::string& message, size_t position)
    : EKxError(WithPosition(message, position)), message_(message), position_(position) {}

}  // namespace kx
