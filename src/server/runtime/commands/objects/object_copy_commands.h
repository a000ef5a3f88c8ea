#pragma once
// The worker's object copy commands: duplicateObject and duplicateObjects.
namespace kx {

class TWorkerCommandTable;

void AddObjectCopyCommands(TWorkerCommandTable& table);

}  // namespace kx
