#pragma once
// The worker's commands that read an object's history and the class keys
// of a list of objects.
namespace kx {

class TWorkerCommandTable;

void AddObjectHistoryCommands(TWorkerCommandTable& table);

}  // namespace kx
