#pragma once
// The tray menu offers the groups of the shared shortcut list while the
// client sits in the tray; a shortcut clicked there runs its command as one
// of the user's own (its errors are shown).
namespace kx {

class TfrmMain;
class TMainTray;

void InstallTrayShortCuts(TMainTray& tray, TfrmMain& main);

}  // namespace kx
