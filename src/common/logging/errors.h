#pragma once
// Root of the foundation library's exceptions. Every library of the system
// derives its own small hierarchy from EKxError so that a caller can catch
// "anything of ours" without catching std::bad_alloc and friends.
#include <stdexcept>
#include <string>

namespace kx {

class EKxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Input that does not follow its format: a broken UTF-8 sequence, a bad escape,
// a malformed parameter text. Raised instead of reading past the input.
class EConvertError : public EKxError {
public:
    using EKxError::EKxError;
};

}  // namespace kx
