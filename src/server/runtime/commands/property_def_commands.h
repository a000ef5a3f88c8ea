#pragma once
// The worker's property definition commands: definitions, value lists,
// themes, code lists, and their writes and deletes.
namespace kx {

class TWorkerCommandTable;

void AddPropertyDefCommands(TWorkerCommandTable& table);

}  // namespace kx
