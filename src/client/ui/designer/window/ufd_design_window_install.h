#pragma once
// The user form designer window as the main window knows it.
namespace kx {

class TfrmMain;

// Its class for the desktop, the form designer action and
// system.showFormEditor (one window), and the "new form" callbacks of the
// class and object windows.
void InstallFormDesigner(TfrmMain& main);

}  // namespace kx
