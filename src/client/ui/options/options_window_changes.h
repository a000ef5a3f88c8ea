#pragma once
// What the windows hear of confirmed options, and the options only the
// dialog writes.
#include "client/core/options/kartex_conf.h"

namespace kx {

class TfrmMain;

// Every window re-reads the options when one that they show changed;
// otherwise only the server consoles and the security windows do.
void TellWindowsOfOptions(TfrmMain& main, const TKartexConf& before, const TKartexConf& conf);
// The options of the dialog that the closing of the main window does not write.
void WriteDialogOnlyKeys(const TKartexConf& conf);

}  // namespace kx
