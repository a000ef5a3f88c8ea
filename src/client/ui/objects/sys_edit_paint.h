#pragma once
// The painting of the system edit grid's rows (a delegate of the grid).
namespace kx {

class TfrmObjects4;

void InstallSysEditPainting(TfrmObjects4& window);

}  // namespace kx
