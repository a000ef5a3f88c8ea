/*
 * Keeps the wizard function in one static local, replaced through the returned reference;
 * ShowOutlookSync calls it only when it is set.
 */
#include "client/ui/import/outlook_sync.h"

namespace kx {

TOutlookSyncWizard& OutlookSyncWizard() {
    static TOutlookSyncWizard wizard;
    return wizard;
}

bool ShowOutlookSync(TConnectionRec* connection, const std::vector<TRPL_KEY>& objectKeys,
                     const std::vector<TRPL_KEY>& classKeys, const QRect& rect) {
    const TOutlookSyncWizard& wizard = OutlookSyncWizard();
    return wizard && wizard(connection, objectKeys, classKeys, rect);
}

}  // namespace kx
