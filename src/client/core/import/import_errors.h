#pragma once
#include "common/logging/errors.h"

namespace kx {

// A source that cannot be opened or read with the current options.
class EImportSourceError : public EKxError {
public:
    using EKxError::EKxError;
};

}  // namespace kx
