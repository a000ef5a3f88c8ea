#pragma once
// The one error of the expression evaluators: a text they cannot read or a
// value they cannot compute. Position is the 1-based character where the
// fault was found (0 when it belongs to no place, such as an empty text).
#include <cstddef>
#include <string>

#include "common/logging/errors.h"

namespace kx {

class EExprError : public EKxError {
public:
    EExprError(const std::string& message, size_t position);

    // The message without the position.
    const std::string& Message() const { return message_; }
    size_t Position() const { return position_; }

private:
    std::string message_;
    size_t position_;
};

}  // namespace kx
