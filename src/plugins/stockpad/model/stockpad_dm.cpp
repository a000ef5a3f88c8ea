/*
 * Ends the manager's life in a fixed order and gives the loading chain its small lookups in
 * ExProps and WorkStack.
 */
#include "plugins/stockpad/model/stockpad_dm.h"

#include "plugins/stockpad/model/stockpad_options.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad {

TStockpadDM::TStockpadDM(uint8_t mode, int32_t solutionId)
    : SolutionID(solutionId), Destinations(mode != kModeTransfer), mode_(mode) {}

TStockpadDM::~TStockpadDM() {
    // Expires the weak pointers held by the reply callbacks first, so one that runs from here on
    // returns without touching the manager.
    alive_.reset();
    ServerCommander().DropCommands(this);
}

bool TStockpadDM::HasExProps() const { return !NormalizeExPropIDs(ExPropIDs).empty(); }

TPropertyDB* TStockpadDM::FindExProp(int32_t propertyId) const {
    for (TPropertyDB* property : ExProps)
        if (property->PropertyID == propertyId) return property;
    return nullptr;
}

TModelObject* TStockpadDM::Pop() {
    if (WorkStack.empty()) return nullptr;
    TModelObject* top = WorkStack.back();
    WorkStack.pop_back();
    return top;
}

}  // namespace kx::stockpad
