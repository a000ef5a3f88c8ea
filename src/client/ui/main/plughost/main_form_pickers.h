#pragma once
// What the main window gives the pickers and the search window: the places
// of the pickers' places bars and the search window it opens by class name.
namespace kx {

class TfrmMain;

void InstallPickerServices(TfrmMain& main);

}  // namespace kx
