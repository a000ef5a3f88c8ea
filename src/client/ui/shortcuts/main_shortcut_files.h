#pragma once
// The main window's shortcut list on disk: read for the current language
// when the window is made, update files merged at start, written at closing.
namespace kx {

class TfrmMain;

void InstallShortCutFiles(TfrmMain& main);

}  // namespace kx
