#pragma once
// The filters window's registration with the main window.
namespace kx {

class TfrmMain;

// Its class takes system.showFilter.
void RegisterFiltersCommandClass();
// The desktop's class, the command class and the main window's hook of the
// focused filter row.
void InstallFiltersWindow(TfrmMain& main);

}  // namespace kx
