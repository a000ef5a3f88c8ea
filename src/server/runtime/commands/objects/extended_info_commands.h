#pragma once
// The worker command of the EXTENDED_INFO document.
namespace kx {

class TWorkerCommandTable;

void AddExtendedInfoCommands(TWorkerCommandTable& table);

}  // namespace kx
