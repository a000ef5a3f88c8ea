#pragma once
// The Outlook synchronisation wizard as the object lists open it: for some
// objects and their classes, modal, centred when the rectangle is empty.
#include <QRect>

#include <functional>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

struct TConnectionRec;

using TOutlookSyncWizard = std::function<bool(TConnectionRec*, const std::vector<TRPL_KEY>& objectKeys,
                                              const std::vector<TRPL_KEY>& classKeys, const QRect& rect)>;
// The wizard the client runs; none until a synchronisation is installed.
TOutlookSyncWizard& OutlookSyncWizard();

// True when the wizard synchronised; false without a wizard.
bool ShowOutlookSync(TConnectionRec* connection, const std::vector<TRPL_KEY>& objectKeys,
                     const std::vector<TRPL_KEY>& classKeys, const QRect& rect);

}  // namespace kx
