#pragma once
// The worker's object lock commands: take and release an object's lock,
// store and read the system-wide lock option.
namespace kx {

class TWorkerCommandTable;

void AddLockCommands(TWorkerCommandTable& table);

}  // namespace kx
