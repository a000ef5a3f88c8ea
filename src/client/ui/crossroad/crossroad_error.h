#pragma once
#include "common/logging/errors.h"

namespace kx {

// A crossroad page that cannot be built or written.
class ECrossRoadError : public EKxError {
public:
    using EKxError::EKxError;
};

}  // namespace kx
