#pragma once
// Internal consistency checks that stay on in release builds: a broken
// precondition raises EAssertionFailed with a short message instead of
// corrupting state.
#include <string>

#include "common/logging/errors.h"

namespace kx {

class EAssertionFailed : public EKxError {
public:
    using EKxError::EKxError;
};

inline void KxAssert(bool condition, const std::string& message) {
    if (!condition) throw EAssertionFailed(message);
}

}  // namespace kx
