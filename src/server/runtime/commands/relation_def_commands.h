#pragma once
// The worker's relation definition commands: reads, writes and deletes.
namespace kx {

class TWorkerCommandTable;

void AddRelationDefCommands(TWorkerCommandTable& table);

}  // namespace kx
