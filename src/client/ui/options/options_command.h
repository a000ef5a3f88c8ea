#pragma once
// The main window's Options command: the options dialog filled from the
// program's option values; when confirmed, the values are taken back, their
// effects applied and the user's Product.ini written.
namespace kx {

class TfrmMain;

// True when the dialog was confirmed.
bool acOptionsExecute(TfrmMain& main);
// The "acOptions" action of the main window (made when it has none) runs
// the command; the main window clears the old temporary files when it closes.
void InstallOptionsCommand(TfrmMain& main);

}  // namespace kx
