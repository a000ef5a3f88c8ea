#pragma once
// The worker's class commands: reads, the class picker, the preview, and
// the writes, moves and deletes of classes.
namespace kx {

class TWorkerCommandTable;

void AddClassCommands(TWorkerCommandTable& table);

}  // namespace kx
