/*
 * Writes the kind as a number into one informational log line.
 */
#include "plugins/stockpad/stockpad_wizard.h"

#include <QtGlobal>

namespace kx {

void ShowStockpadWizard(int kind) { qInfo("ShowStockpadWizard %d", kind); }

}  // namespace kx
