#pragma once
// Errors of the stream routines: the named-stream container, its -lh5-
// compression and its Blowfish encryption.
#include <string>

#include "common/logging/errors.h"

namespace kx {

// Input that is not a valid container, compressed stream or encrypted stream.
// Raised instead of reading past the input or allocating what it claims.
class ECorruptFile : public EKxError {
public:
    ECorruptFile() : EKxError("File is corrupt.") {}
    explicit ECorruptFile(const std::string& message) : EKxError(message) {}
};

// Data that the format cannot hold (a name over 65,535 bytes, an entry or a
// stream over 2 GiB); raised on writing, before anything is written.
class EStreamError : public EKxError {
public:
    using EKxError::EKxError;
};

// An encryption key that the cipher refuses: empty, longer than 255 bytes or
// weak (its schedule repeats a value in an S-box).
class EKeyRefused : public EKxError {
public:
    using EKxError::EKxError;
};

}  // namespace kx
