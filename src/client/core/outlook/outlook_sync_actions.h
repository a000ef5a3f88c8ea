#pragma once
// How the wizard's records page changes a pair's proposed actions: a double
// click on either side, and which items of the action menu a pair allows.
#include "client/core/outlook/outlook_compare.h"

namespace kx {

bool IsMailSyncKind(int kind);

// A double click on the database side (outlookSide false) or the Outlook side.
void ToggleSyncAction(TSyncRow& d, TSyncRow& o, bool outlookSide);

// The action items of the menu the pair enables; none and all-none always are.
struct TSyncActionMenuState {
    bool InsOutlook = false;
    bool UpdOutlook = false;
    bool DelOutlook = false;
    bool InsDB = false;
    bool UpdDB = false;
    bool operator==(const TSyncActionMenuState&) const = default;
};
TSyncActionMenuState SyncActionMenuState(const TSyncRow& d, const TSyncRow& o);

// A menu action item: both sides to none, then the code to its side.
void SetSyncAction(TSyncRow& d, TSyncRow& o, uint8_t action);

}  // namespace kx
