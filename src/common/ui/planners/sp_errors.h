#pragma once
// The planner controls' own errors: a refused property value, a refused
// print request. Their texts are the controls' fixed English messages.
#include "common/logging/errors.h"

namespace kx {

class ESPPlannerError : public EKxError {
public:
    using EKxError::EKxError;
};

}  // namespace kx
