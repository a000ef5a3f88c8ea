#pragma once
// The worker's object commands: property values and binary data, object
// reads, creation, places, moves and deletes.
namespace kx {

class TWorkerCommandTable;

void AddObjectCommands(TWorkerCommandTable& table);

}  // namespace kx
