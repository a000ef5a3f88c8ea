#include "plugins/stockpad/model/stockpad_dm.h"

namespace kx::stockpad {

TStockpadDM::TStockpadDM(uint8_t mode, int32_t solutionId)
    : SolutionID(solutionId), Destinations(mode != kModeTransfer), mode_(mode) {}

}  // namespace kx::stockpad
