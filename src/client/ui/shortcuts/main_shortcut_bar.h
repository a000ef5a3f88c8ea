#pragma once
// The shortcut column as the main window shows it: left of the work area,
// its button in the navigation panel, the menu miOpen in the main menu and
// the popup that edits the shortcuts.
namespace kx {

class TfrmMain;
class TKX_ShortCutList;
class TShortCutBar;

TShortCutBar& InstallShortCutBar(TfrmMain& main, TKX_ShortCutList& list);

}  // namespace kx
