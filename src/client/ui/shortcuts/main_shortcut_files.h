#pragma once
// The main window's shortcut list: read for the current language when the
// window is made, update files merged at start, written at closing; the
// connections tree's databases become login shortcuts on request.
namespace kx {

class TfrmMain;

void InstallShortCutFiles(TfrmMain& main);

}  // namespace kx
