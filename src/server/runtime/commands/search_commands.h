#pragma once
// The worker's search commands: objects by words, classes by name.
namespace kx {

class TWorkerCommandTable;

void AddSearchCommands(TWorkerCommandTable& table);

}  // namespace kx
