#pragma once
// The real dialogs and pickers behind the seams of the objects window's list
// actions (tests put their own in their place).
namespace kx {

class TfrmObjects4;

// The line input, the object and undo pickers and the paste's drop.
void InstallObjectListDialogs(TfrmObjects4& window);
// The report template picker and the export's save dialog.
void InstallObjectOutputDialogs(TfrmObjects4& window);

}  // namespace kx
